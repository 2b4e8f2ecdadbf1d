# GoogleTest and GoogleMock, static, from the sources libgtest-dev ships in /usr/src/googletest:
# linked into the test programs only.
execute_process(COMMAND dpkg-query -W -f=\${Version} libgtest-dev
                OUTPUT_VARIABLE gtest_version OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE asked)
if(asked EQUAL 0 AND EXISTS /usr/src/googletest/CMakeLists.txt)
  cmake_project_steps(googletest
    -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=OFF)
  orlumen_cmake_library(googletest googletest ${gtest_version} UNPACKED /usr/src/googletest)
endif()
