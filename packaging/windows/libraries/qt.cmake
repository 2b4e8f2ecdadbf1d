# qtbase: Core, Gui, Widgets, Test and the Windows and offscreen platform plugins, with the
# Windows 11 style (the modernwindows plugin). The host tools (moc, rcc, uic) are qt-host's, of
# the same source (qt-host.cmake); the UI Automation headers are Debian 13's (uia-headers.cmake),
# found before the compiler's own.
if(DEFINED debian_version_qt6-base)
  if(NOT TARGET uia-headers)
    message(FATAL_ERROR "Qt for Windows needs Debian 13's UI Automation headers: fetch-sources "
                        "names no mingw-w64-common package")
  endif()
  ExternalProject_Get_Property(qt-host install_dir)
  set(host_dir ${install_dir})
  ExternalProject_Get_Property(uia-headers install_dir)
  set(uia_dir ${install_dir})
  cmake_project_steps(qt
    -DBUILD_SHARED_LIBS=ON
    -DQT_HOST_PATH=${host_dir}
    -DQT_HOST_PATH_CMAKE_DIR=${host_dir}/lib/cmake
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    -DQT_BUILD_MANUAL_TESTS=OFF
    -DINPUT_opengl=dynamic
    # The MIME database in Qt6Core is gzipped by Qt's own script, whose gzip header holds no time,
    # rather than by CMake's file(ARCHIVE_CREATE), whose header holds the time of the build.
    -DQT_AVOID_CMAKE_ARCHIVING_API=ON
    # Modules and features the program does not use. The +dfsg tarball has no src/3rdparty/wintab,
    # which tablet events on Windows need.
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_vulkan=OFF -DFEATURE_tabletevent=OFF
    -DFEATURE_openssl=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_glib=OFF
    -DFEATURE_direct2d=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF
    # Hardening that Qt 6.8 turns on where the compiler takes it, and that Debian 12's MinGW-w64
    # cannot finish: with -fstack-clash-protection GCC 12 fails on functions with large frames
    # (internal compiler error in i386_pe_seh_unwind_emit), and -fstack-protector-strong needs
    # libssp (__stack_chk_fail), which Qt does not link and the zip would have to ship. Both off,
    # as they were in the Qt 6.4 build.
    -DFEATURE_stack_clash_protection=OFF -DFEATURE_stack_protector=OFF
    # Qt's bundled copies: Debian has no Windows builds of these.
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_doubleconversion=OFF)
  list(TRANSFORM cmake_options REPLACE "^-DCMAKE_CXX_FLAGS=(.*)$"
       "-DCMAKE_CXX_FLAGS=\\1 -isystem ${uia_dir}/include")
  # This build's own patches, applied over Debian's.
  file(GLOB qt_patches ${CMAKE_CURRENT_LIST_DIR}/../patches/qt-*.patch)
  list(SORT qt_patches)
  # The headers' package is recorded with the options, for the zip's account of Qt.
  list(JOIN uia_headers " " uia_names)
  orlumen_cmake_library(qt qt6-base ${debian_version_qt6-base}
                        "headers mingw-w64-common ${debian_version_mingw-w64-common} ${uia_names}"
                        PATCHES ${qt_patches})
  add_dependencies(qt qt-host uia-headers)
endif()
