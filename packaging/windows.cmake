# The Windows zip and installer: one folder with the program, every DLL it loads beside it, Qt's
# Windows platform and style plugins, and the licences of what it ships with an account of their
# sources (licenses/SOURCES.txt). `cmake --install` lays it out as the component windows_zip;
# CPack's ZIP generator zips it and its NSIS generator makes the installer of the same files
# (packaging/windows/installer/); the steps after CPack make the zip reproducible, write the
# archive of the shipped libraries' sources beside it and give the installer its checksum. When
# the build names a certificate, the binaries built here and the installer are signed.
# packaging/windows/ holds the install-time steps.
include(${CMAKE_CURRENT_LIST_DIR}/identity.cmake)
orlumen_window_title(ORLUMEN_WINDOW_TITLE)
set(zip_name orlumen-search-${PROJECT_VERSION}-windows-x64)
set(installer_name orlumen-search-${PROJECT_VERSION}-windows-x64-setup)
set(zip_sources_name orlumen-search-${PROJECT_VERSION}-windows-sources)
set(windows_dir ${CMAKE_CURRENT_LIST_DIR}/windows)
set(windows_out ${PROJECT_BINARY_DIR}/packaging/windows)

set(ORLUMEN_WINDOWS_SOURCES "" CACHE PATH
    "Folder of the Debian source packages (.dsc, tarballs) the Windows libraries were built from")

# Authenticode signing (sign.cmake), off while no certificate is named.
set(ORLUMEN_SIGN_CERT "" CACHE FILEPATH
    "Code-signing certificate (PEM or DER, with its chain) that signs the Windows binaries built here and the installer; empty: nothing is signed")
set(ORLUMEN_SIGN_KEY "" CACHE FILEPATH "Private key of ORLUMEN_SIGN_CERT (PEM or DER)")
set(ORLUMEN_SIGN_PASSWORD_FILE "" CACHE FILEPATH
    "File holding the password of ORLUMEN_SIGN_KEY; empty: the key has none")
set(ORLUMEN_SIGN_TIMESTAMP_URL "" CACHE STRING
    "RFC 3161 time-stamping server that countersigns each signature; empty: none")

find_program(ORLUMEN_STRIP_NONDETERMINISM strip-nondeterminism REQUIRED)
find_program(ORLUMEN_TAR tar REQUIRED)
find_program(ORLUMEN_XZ xz REQUIRED)
find_program(ORLUMEN_MAKENSIS makensis REQUIRED)
find_program(ORLUMEN_PYTHON3 python3 REQUIRED)
find_program(ORLUMEN_OSSLSIGNCODE osslsigncode REQUIRED)
if(ORLUMEN_SIGN_CERT OR ORLUMEN_SIGN_KEY)
  if(NOT ORLUMEN_SIGN_CERT OR NOT ORLUMEN_SIGN_KEY)
    message(FATAL_ERROR "ORLUMEN_SIGN_CERT and ORLUMEN_SIGN_KEY go together: name both or neither")
  endif()
  foreach(file IN ITEMS ORLUMEN_SIGN_CERT ORLUMEN_SIGN_KEY ORLUMEN_SIGN_PASSWORD_FILE)
    if(${file} AND NOT EXISTS "${${file}}")
      message(FATAL_ERROR "${file} names ${${file}}, which is not there")
    endif()
  endforeach()
endif()
foreach(tool IN ITEMS CMAKE_OBJDUMP CMAKE_STRIP)
  if(NOT ${tool} MATCHES "mingw32-[a-z]+$")
    message(FATAL_ERROR "${tool} is ${${tool}}, not MinGW-w64's (the toolchain file names them)")
  endif()
endforeach()

mingw_folder_of(libkernel32.a zip_system_import_folder)
set(zip_dll_folders ${ORLUMEN_WINDOWS_DLL_FOLDERS})

# The program at the top, read-only like every file of the zip.
install(TARGETS orlumen-search RUNTIME DESTINATION . COMPONENT windows_zip
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# Qt loads its platform plugin (without which no window opens) and the style that draws native
# Windows controls from folders named after their type beside the program. From Qt 6.7 the style
# plugin is qmodernwindowsstyle, with the Windows 11 style (chosen on Windows 11, dark or light as
# Windows is set) beside the Vista one (chosen on Windows 10).
set(style_plugin Qt6::QWindowsVistaStylePlugin)
if(Qt6_VERSION VERSION_GREATER_EQUAL 6.7)
  set(style_plugin Qt6::QModernWindowsStylePlugin)
endif()
set(zip_plugins)
set(zip_plugin_places)
foreach(plugin IN ITEMS Qt6::QWindowsIntegrationPlugin ${style_plugin})
  if(NOT TARGET ${plugin})
    message(FATAL_ERROR "the Qt that CMake found has no ${plugin}")
  endif()
  get_target_property(type ${plugin} QT_PLUGIN_TYPE)
  install(FILES $<TARGET_FILE:${plugin}> DESTINATION ${type} COMPONENT windows_zip
          PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  list(APPEND zip_plugins $<TARGET_FILE:${plugin}>)
  list(APPEND zip_plugin_places ${type}/$<TARGET_FILE_NAME:${plugin}>)
endforeach()
# The program's own licence, and that of the Encoding Standard's indexes its decoding tables are
# made from.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION licenses/orlumen-search
        COMPONENT windows_zip)
install(FILES ${PROJECT_SOURCE_DIR}/tools/charset_tables/README.md
              ${PROJECT_SOURCE_DIR}/tools/charset_tables/encoding-indexes.LICENSE.md
        DESTINATION licenses/encoding-indexes COMPONENT windows_zip)

# The install-time steps read what CMake knows from one generated file.
configure_file(${windows_dir}/zip_settings.cmake.in ${windows_out}/zip_settings.cmake.in @ONLY)
file(GENERATE OUTPUT ${windows_out}/zip_settings.cmake INPUT ${windows_out}/zip_settings.cmake.in)
install(CODE "include(\"${windows_out}/zip_settings.cmake\")" COMPONENT windows_zip)
install(SCRIPT ${windows_dir}/zip_dlls.cmake COMPONENT windows_zip)
install(SCRIPT ${windows_dir}/zip_sources.cmake COMPONENT windows_zip)
install(SCRIPT ${windows_dir}/zip_sign.cmake COMPONENT windows_zip)
install(SCRIPT ${windows_dir}/installer/installer_files.cmake COMPONENT windows_zip)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME orlumen-search)
set(CPACK_PACKAGE_VENDOR "${ORLUMEN_VENDOR}")
set(CPACK_PACKAGE_FILE_NAME ${zip_name})
# The zip's component alone: not the Linux menu entry and icons the other install rules lay out.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};windows_zip;/")
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
configure_file(${CMAKE_CURRENT_LIST_DIR}/cpack_source_date.cmake.in
               ${windows_out}/cpack_source_date.cmake @ONLY)
configure_file(${windows_dir}/installer/cpack_generator.cmake.in
               ${windows_out}/cpack_generator.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${windows_out}/cpack_generator.cmake)
set(CPACK_ORLUMEN_ZIP_SETTINGS ${windows_out}/zip_settings.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${windows_dir}/zip_finish.cmake
                             ${windows_dir}/installer/installer_finish.cmake)

# The installer (installer/NSIS.template.in, this project's own script: CPack 3.25's asks for
# administrator rights, installs for all users of an administrator, offers every language but
# with English first, and names its files in the order the file system lists them).
if(ORLUMEN_WINDOW_TITLE MATCHES "[\\/:*?\"<>|]")
  message(FATAL_ERROR "the window's title \"${ORLUMEN_WINDOW_TITLE}\" cannot name a shortcut file")
endif()
get_property(installer_icon GLOBAL PROPERTY orlumen_windows_icon)
set(CPACK_MODULE_PATH ${windows_dir}/installer)
set(CPACK_NSIS_EXECUTABLE ${ORLUMEN_MAKENSIS})
set(CPACK_NSIS_PACKAGE_NAME "${ORLUMEN_PRODUCT_NAME}")
set(CPACK_NSIS_DISPLAY_NAME "${ORLUMEN_PRODUCT_NAME}")
# An ASCII folder name: a shortcut also records its target in the ANSI code page, which Wine
# (and old tools) read back, and a Hangul name there is lost outside Korean Windows.
set(CPACK_PACKAGE_INSTALL_DIRECTORY orlumen-search)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY orlumen-search)
set(CPACK_NSIS_INSTALLED_ICON_NAME orlumen-search.exe)
set(CPACK_NSIS_UNINSTALL_NAME uninstall)
set(CPACK_NSIS_MUI_ICON ${installer_icon})
set(CPACK_NSIS_MUI_UNIICON ${installer_icon})
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_ORLUMEN_SHORTCUT_NAME "${ORLUMEN_WINDOW_TITLE}")
set(CPACK_ORLUMEN_VERSION_QUAD ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
set(CPACK_ORLUMEN_COPYRIGHT "Copyright (c) ${ORLUMEN_COPYRIGHT}")
set(CPACK_ORLUMEN_INSTALLER_FILES ${windows_out}/installer_files.nsh)
set(CPACK_ORLUMEN_INSTALLER_REMOVAL ${windows_out}/installer_removal.nsh)
include(CPack)

if(ORLUMEN_TESTS)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/packaging/windows
                   ${PROJECT_BINARY_DIR}/tests/packaging/windows)
endif()
