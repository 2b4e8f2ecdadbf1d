# libxml2: a DLL with the HTML parser and no iconv, zlib or network input (the program hands it
# UTF-8 text it decoded itself).
if(DEFINED debian_version_libxml2)
  cmake_project_steps(libxml2
    -DBUILD_SHARED_LIBS=ON -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_ZLIB=OFF
    -DLIBXML2_WITH_LZMA=OFF -DLIBXML2_WITH_HTTP=OFF -DLIBXML2_WITH_FTP=OFF
    -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_ICU=OFF -DLIBXML2_WITH_TESTS=OFF
    -DLIBXML2_WITH_PROGRAMS=OFF)
  orlumen_cmake_library(libxml2 libxml2 ${debian_version_libxml2})
endif()
