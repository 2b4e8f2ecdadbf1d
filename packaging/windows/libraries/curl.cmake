# libcurl: a DLL using Windows' own TLS (Schannel) and certificate store, with zlib from
# libz-mingw-w64-dev. Debian's source with all of Debian's patches, as it is: the one that renames
# the library for Debian's GnuTLS flavour (ZZZgnutls-build.patch) changes only the autotools files
# (configure.ac, Makefile.am), which this CMake build does not read. libcurl 8 looks for libpsl,
# libidn2, libssh2, nghttp2, brotli and zstd by default; none of them is built here, so each is off
# (libcurl then judges cookie domains without the public suffix list), as are the man pages and
# examples.
if(DEFINED debian_version_curl)
  cmake_project_steps(curl
    -DBUILD_SHARED_LIBS=ON -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DBUILD_EXAMPLES=OFF
    -DENABLE_CURL_MANUAL=OFF -DBUILD_LIBCURL_DOCS=OFF -DBUILD_MISC_DOCS=OFF
    -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_ZLIB=ON
    -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none
    -DCURL_USE_LIBPSL=OFF -DCURL_USE_LIBSSH2=OFF -DUSE_LIBIDN2=OFF -DUSE_NGHTTP2=OFF
    -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DCURL_DISABLE_LDAP=ON)
  orlumen_cmake_library(curl curl ${debian_version_curl})
endif()
