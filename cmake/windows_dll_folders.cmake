# Where the DLLs of a Windows build are: the library prefixes' bin/ first (ORLUMEN_WINDOWS_PREFIX),
# then MinGW-w64's folders, in ORLUMEN_WINDOWS_DLL_FOLDERS. The zip takes the DLLs it ships from
# them, and the tests under Wine load theirs from them.

# Where the compiler finds a file of the MinGW-w64 runtime or sysroot: GCC's own DLLs lie beside
# its libraries, the others (libwinpthread, zlib) and the import libraries of Windows' DLLs in the
# sysroot.
function(mingw_folder_of file out)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${file}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE asked)
  if(NOT asked EQUAL 0 OR NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${file} is")
  endif()
  file(REAL_PATH "${path}" path)
  get_filename_component(folder "${path}" DIRECTORY)
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

set(ORLUMEN_WINDOWS_DLL_FOLDERS)
foreach(prefix IN LISTS ORLUMEN_WINDOWS_PREFIX)
  if(IS_DIRECTORY ${prefix}/bin)
    list(APPEND ORLUMEN_WINDOWS_DLL_FOLDERS ${prefix}/bin)
  endif()
endforeach()
mingw_folder_of(libstdc++-6.dll gcc_dlls)
mingw_folder_of(libwinpthread-1.dll sysroot_dlls)
list(APPEND ORLUMEN_WINDOWS_DLL_FOLDERS ${gcc_dlls} ${sysroot_dlls})
