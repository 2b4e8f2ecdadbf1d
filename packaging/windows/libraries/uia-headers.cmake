# The UI Automation headers (uiautomation.h and the three it includes) of Debian 13's MinGW-w64
# (its mingw-w64-common package, unchanged), for Qt 6.8's UI Automation bridge: Debian 12's
# MinGW-w64 10 declares only a few of UI Automation's interfaces (no IExpandCollapseProvider,
# IGridProvider, ..., no UiaRaiseNotificationEvent), and the bridge does not compile with them.
# Only these declarations are taken: the C runtime, the import libraries and every other header
# stay Debian 12's. Qt built with MinGW loads UIAutomationCore.dll's functions at run time, so it
# needs no import library.
if(DEFINED debian_version_mingw-w64-common)
  string(REGEX REPLACE "^[0-9]+:" "" uia_upstream ${debian_version_mingw-w64-common})
  string(REGEX REPLACE "[+-].*$" "" uia_upstream ${uia_upstream})
  set(uia_headers uiautomation.h uiautomationcore.h uiautomationclient.h uiautomationcoreapi.h)
  list(TRANSFORM uia_headers PREPEND <SOURCE_DIR>/usr/share/mingw-w64/include/ OUTPUT_VARIABLE
       uia_files)
  orlumen_library(uia-headers SOURCE mingw-w64-common VERSION ${debian_version_mingw-w64-common}
    DEB ${debian_deb_mingw-w64-common} PREFIX ${CMAKE_BINARY_DIR}/uia-headers-${uia_upstream}
    OPTIONS "headers ${uia_headers}" HOST
    STEPS
    CONFIGURE_COMMAND ${CMAKE_COMMAND} -E true
    BUILD_COMMAND ${CMAKE_COMMAND} -E true
    INSTALL_COMMAND ${CMAKE_COMMAND} -E make_directory <INSTALL_DIR>/include
      COMMAND ${CMAKE_COMMAND} -E copy ${uia_files} <INSTALL_DIR>/include)
endif()
