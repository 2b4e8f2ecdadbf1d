# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (the posix thread model, which
# std::thread and Qt need). Libraries are looked up only in the MinGW sysroot and in the
# prefixes named by ORLUMEN_WINDOWS_PREFIX (a ;-list, e.g. the cache of Qt, libcurl, libxml2).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)
set(CMAKE_AR ${mingw_triple}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${mingw_triple}-gcc-ranlib-posix CACHE FILEPATH "")

if(NOT DEFINED ORLUMEN_WINDOWS_PREFIX AND DEFINED ENV{ORLUMEN_WINDOWS_PREFIX})
  set(ORLUMEN_WINDOWS_PREFIX "$ENV{ORLUMEN_WINDOWS_PREFIX}")
endif()
# try_compile() projects read the toolchain file again; hand the prefix on to them.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORLUMEN_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple} ${ORLUMEN_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config must describe Windows libraries, not the host's.
set(ENV{PKG_CONFIG_LIBDIR} "")
foreach(prefix IN LISTS ORLUMEN_WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} "$ENV{PKG_CONFIG_LIBDIR}:${prefix}/lib/pkgconfig")
endforeach()
set(ENV{PKG_CONFIG_LIBDIR} "$ENV{PKG_CONFIG_LIBDIR}:/usr/${mingw_triple}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Tests run under Wine.
find_program(ORLUMEN_WINE wine)
if(ORLUMEN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ORLUMEN_WINE})
endif()
