# libcurl: a DLL using Windows' own TLS (Schannel) and certificate store, with zlib from
# libz-mingw-w64-dev. Debian's source with all of Debian's patches, as it is: the last two
# (90_gnutls.patch and 99_nss.patch) rename the library for Debian's GnuTLS and NSS flavours, but
# only in the autotools files (Makefile.am, libcurl.vers.in), which this CMake build does not read.
if(DEFINED debian_version_curl)
  cmake_project_steps(curl
    -DBUILD_SHARED_LIBS=ON -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DENABLE_MANUAL=OFF
    -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_ZLIB=ON
    -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none
    -DCURL_USE_LIBSSH2=OFF -DUSE_LIBIDN2=OFF -DUSE_NGHTTP2=OFF -DCURL_BROTLI=OFF
    -DCURL_ZSTD=OFF -DCURL_DISABLE_LDAP=ON)
  orlumen_cmake_library(curl curl ${debian_version_curl})
endif()
