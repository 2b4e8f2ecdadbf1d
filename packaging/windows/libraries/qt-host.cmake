# Qt's host tools (moc, rcc, uic, syncqt and the rest of qtbase's tools), built for this machine
# with its own compiler from the same qt6-base source as Qt for Windows: a cross-built Qt 6.8 takes
# its tools from a host Qt of exactly its own version (QT_HOST_PATH), which Debian 12 does not
# have. QtCore and the tools alone: the tools need nothing of Gui, Widgets or the rest.
if(DEFINED debian_version_qt6-base)
  execute_process(COMMAND c++ -dumpfullversion OUTPUT_VARIABLE host_compiler
                  OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE asked)
  if(NOT asked EQUAL 0)
    message(FATAL_ERROR "the host's c++ does not run (build-essential installs it)")
  endif()
  reproducible_flags(qt-host flags)
  # No --no-insert-timestamp here: ELF binaries hold no link time.
  set(cmake_options
      -DCMAKE_BUILD_TYPE=Release
      -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
      "-DCMAKE_C_FLAGS=${flags}" "-DCMAKE_CXX_FLAGS=${flags}"
      -DBUILD_SHARED_LIBS=ON
      -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
      -DQT_BUILD_MANUAL_TESTS=OFF
      -DFEATURE_gui=OFF -DFEATURE_widgets=OFF -DFEATURE_network=OFF -DFEATURE_sql=OFF
      -DFEATURE_dbus=OFF -DFEATURE_testlib=OFF -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF
      -DFEATURE_printsupport=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF -DFEATURE_zstd=OFF
      -DFEATURE_journald=OFF -DFEATURE_libudev=OFF
      # Qt's bundled copies, as for Windows: the tools then depend on no -dev package.
      -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF
      -DFEATURE_system_libb2=OFF)
  # The host compiler is recorded among the options (the first string after them), so another one
  # builds the tools again.
  orlumen_cmake_library(qt-host qt6-base ${debian_version_qt6-base}
                        "host compiler ${host_compiler}" HOST)
endif()
