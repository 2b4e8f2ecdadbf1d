# OpenSSL's libraries, for the tests alone: their HTTPS servers and the test authority they make
# at run time. The program itself talks TLS through Windows' own Schannel and ships no OpenSSL.
if(DEFINED debian_version_openssl)
  set(openssl_options mingw64 shared no-tests no-legacy no-engine no-module
      no-idea no-camellia no-seed no-cast no-rc2 no-rc4 no-rc5 no-md4 no-mdc2 no-whirlpool
      no-srp no-sm2 no-sm3 no-sm4 no-aria no-blake2 no-siphash no-ocb no-cmac no-comp)
  string(REGEX REPLACE "-[^-]*$" "" openssl_upstream ${debian_version_openssl})
  orlumen_library(openssl SOURCE openssl VERSION ${debian_version_openssl}
    PREFIX ${CMAKE_BINARY_DIR}/openssl-${openssl_upstream} OPTIONS ${openssl_options}
    STEPS
    CONFIGURE_COMMAND <SOURCE_DIR>/Configure ${openssl_options} --cross-compile-prefix=${mingw_triple}-
                      CC=gcc-posix CXX=g++-posix --prefix=<INSTALL_DIR> --libdir=lib
    BUILD_COMMAND ${with_source_date} make -j ${ORLUMEN_JOBS} build_libs
    INSTALL_COMMAND make install_dev install_runtime_libs)
endif()
