# Install step of the zip (after zip_dlls.cmake): the licences of everything it ships, and
# licenses/SOURCES.txt, which says where each binary comes from and what was done to its sources.
# Also lays out, in ${zip_work}/sources, what zip_finish.cmake archives beside the zip: the Debian
# source packages the libraries were built from as fetched, this build's own patches, the
# toolchain file, the scripts that built each library and each library's build options.
# A binary from a library prefix is that library's (library_account.cmake); any other DLL comes
# from the Debian binary package that installed it (package_account.cmake).
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/library_account.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/package_account.cmake)

# What the accounts read and where they write.
set(LICENCES "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/licenses")
set(TREE ${zip_work}/sources/${zip_sources_name})
set(SCRATCH ${zip_work}/scratch)
set(SOURCES ${zip_debian_sources})
set(PATCHES ${zip_patches_folder})
# The release of each fetched package, and the file of each binary one, as fetch-sources named
# them; the accounts read these variables.
include(${SOURCES}/versions.cmake OPTIONAL)
file(REMOVE_RECURSE ${zip_work}/sources ${SCRATCH})
file(MAKE_DIRECTORY ${TREE}/debian ${TREE}/patches ${TREE}/build ${SCRATCH})

set(prefixes)
set(packages)
foreach(place origin IN ZIP_LISTS zip_places zip_origins)
  if(place STREQUAL zip_program_place)
    continue()
  endif()
  set(owner)
  foreach(prefix IN LISTS zip_library_prefixes)
    string(FIND "${origin}" "${prefix}/" at)
    if(at EQUAL 0)
      set(owner ${prefix})
    endif()
  endforeach()
  if(owner)
    get_filename_component(key ${owner} NAME)
    list(APPEND prefixes ${owner})
  else()
    execute_process(COMMAND dpkg-query -S ${origin} OUTPUT_VARIABLE found RESULT_VARIABLE asked
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT asked EQUAL 0 OR NOT found MATCHES "^([^:, ]+): ")
      message(FATAL_ERROR "${origin} (${place} in the zip) is neither in a library prefix "
                          "(${zip_library_prefixes}) nor from a Debian package")
    endif()
    set(key ${CMAKE_MATCH_1})
    list(APPEND packages ${key})
  endif()
  list(APPEND places_of_${key} ${place})
endforeach()
list(REMOVE_DUPLICATES prefixes)
list(REMOVE_DUPLICATES packages)
list(SORT prefixes)
list(SORT packages)

set(accounts "")
foreach(prefix IN LISTS prefixes)
  get_filename_component(key ${prefix} NAME)
  account_for_library(${prefix} "${places_of_${key}}" text)
  string(APPEND accounts "${text}")
endforeach()
foreach(package IN LISTS packages)
  account_for_package(${package} "${places_of_${package}}" text)
  string(APPEND accounts "${text}")
endforeach()

file(READ ${CMAKE_CURRENT_LIST_DIR}/SOURCES.txt.in template)
string(CONFIGURE "${template}" text @ONLY)
file(WRITE ${LICENCES}/SOURCES.txt "${text}")
file(COPY_FILE ${LICENCES}/SOURCES.txt ${TREE}/SOURCES.txt)
file(CREATE_LINK ${zip_toolchain} ${TREE}/build/mingw-w64.cmake SYMBOLIC)
# What fetched, patched and built each library, as it ran: the script that fetches the source
# packages and the CMake project that builds them.
get_filename_component(project_root ${zip_toolchain} DIRECTORY)
get_filename_component(project_root ${project_root} DIRECTORY)
file(GLOB build_files ${project_root}/packaging/windows/libraries/*
     ${project_root}/scripts/windows.d/fetch-sources)
foreach(file IN LISTS build_files)
  get_filename_component(file_name ${file} NAME)
  file(CREATE_LINK ${file} ${TREE}/build/${file_name} SYMBOLIC)
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
