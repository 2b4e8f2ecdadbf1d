# qtbase: Core, Gui, Widgets, Test and the Windows and offscreen platform plugins. Debian's own Qt
# of the same version supplies the host tools (moc, rcc, uic).
if(DEFINED debian_version_qt6-base)
  execute_process(COMMAND dpkg -L qt6-base-dev OUTPUT_VARIABLE host_files RESULT_VARIABLE asked)
  string(REGEX MATCH "[^\n]*/cmake/Qt6/Qt6Config.cmake" host_config "${host_files}")
  if(NOT asked EQUAL 0 OR NOT host_config)
    message(FATAL_ERROR "Qt's host tools come from qt6-base-dev, which is not installed")
  endif()
  get_filename_component(host_cmake_dir ${host_config} DIRECTORY)
  get_filename_component(host_cmake_dir ${host_cmake_dir} DIRECTORY)

  cmake_project_steps(qt
    -DBUILD_SHARED_LIBS=ON
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=${host_cmake_dir}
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
    # Qt's bundled copies: Debian has no Windows builds of these.
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_doubleconversion=OFF)
  # This build's own patches, applied over Debian's.
  file(GLOB qt_patches ${CMAKE_CURRENT_LIST_DIR}/../patches/qt-*.patch)
  list(SORT qt_patches)
  orlumen_cmake_library(qt qt6-base ${debian_version_qt6-base} PATCHES ${qt_patches})
endif()
