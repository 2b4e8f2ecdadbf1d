# cpp-httplib: the whole header-only httplib.h from Debian's source package (Debian's binary
# package ships only the declarations of its compiled library), with a cpp-httplib.pc so that the
# tests' and the stand-in's pkg-config lookups find it, with zlib and with HTTPS through the tests'
# OpenSSL (openssl.cmake), as Debian builds it. Only the test servers and the stand-in use it.
if(DEFINED debian_version_cpp-httplib)
  string(REGEX REPLACE "[+].*$" "" httplib_upstream ${debian_version_cpp-httplib})
  set(httplib_prefix ${CMAKE_BINARY_DIR}/cpp-httplib-${httplib_upstream})
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/work/cpp-httplib/cpp-httplib.pc CONTENT
"prefix=${httplib_prefix}
includedir=\${prefix}/include

Name: cpp-httplib
Description: A C++ HTTP server and client library (header-only, Windows)
Version: ${httplib_upstream}
Requires: zlib openssl
Libs: -lws2_32 -lcrypt32
Cflags: -I\${includedir} -DCPPHTTPLIB_ZLIB_SUPPORT -DCPPHTTPLIB_OPENSSL_SUPPORT
" @ONLY)
  orlumen_library(cpp-httplib SOURCE cpp-httplib VERSION ${debian_version_cpp-httplib}
    PREFIX ${httplib_prefix} OPTIONS zlib openssl
    STEPS
    CONFIGURE_COMMAND ""
    BUILD_COMMAND ""
    INSTALL_COMMAND
      ${CMAKE_COMMAND} -E copy <SOURCE_DIR>/httplib.h <INSTALL_DIR>/include/httplib.h
      COMMAND ${CMAKE_COMMAND} -E copy <SOURCE_DIR>/LICENSE
              <INSTALL_DIR>/share/doc/cpp-httplib/LICENSE
      COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/work/cpp-httplib/cpp-httplib.pc
              <INSTALL_DIR>/lib/pkgconfig/cpp-httplib.pc)
  ExternalProject_Add_StepDependencies(cpp-httplib install
    ${CMAKE_BINARY_DIR}/work/cpp-httplib/cpp-httplib.pc)
endif()
