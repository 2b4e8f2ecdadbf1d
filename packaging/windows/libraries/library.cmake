# What every library of this build shares: its work folder, inputs file and stamp, its logs, its
# unpacking with Debian's patches applied, and the settings that make its binaries the same
# wherever and whenever they are built.

set(mingw_triple x86_64-w64-mingw32)
# Copies of the files the steps read, at fixed places in the cache: a step's command then names
# no checkout, and its inputs file holds their contents' digests rather than their paths.
set(inputs_dir ${CMAKE_BINARY_DIR}/inputs)
configure_file(${ORLUMEN_TOOLCHAIN} ${inputs_dir}/mingw-w64.cmake COPYONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/with_source_date.cmake ${inputs_dir}/with_source_date.cmake
               COPYONLY)
set(toolchain ${inputs_dir}/mingw-w64.cmake)

function(short_digest out)
  set(joined "")
  foreach(file IN LISTS ARGN)
    file(READ ${file} text)
    string(APPEND joined "${text}")
  endforeach()
  string(SHA256 digest "${joined}")
  string(SUBSTRING ${digest} 0 16 digest)
  set(${out} ${digest} PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${mingw_triple}-g++-posix -dumpfullversion
                OUTPUT_VARIABLE compiler_version OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE asked)
if(NOT asked EQUAL 0)
  message(FATAL_ERROR "${mingw_triple}-g++-posix does not run (scripts/setup --windows installs it)")
endif()
execute_process(COMMAND dpkg-query -W -f=\${Version} gcc-mingw-w64-x86-64-posix
                OUTPUT_VARIABLE compiler_package OUTPUT_STRIP_TRAILING_WHITESPACE)
short_digest(toolchain_digest ${toolchain})

# Flags that keep the work folder's path and the build's time out of the binaries: the source
# and build folders are mapped to fixed names, and the linker writes no time stamp into a DLL
# (SOURCE_DATE_EPOCH, the time of the library's Debian changelog entry, stands in for the time
# wherever a build writes one).
function(reproducible_flags name out)
  set(${out}
      "-ffile-prefix-map=<SOURCE_DIR>=/usr/src/${name} -ffile-prefix-map=<BINARY_DIR>=/usr/src/${name}/build"
      PARENT_SCOPE)
endfunction()
set(reproducible_link_flags -Wl,--no-insert-timestamp)
# A build step run with SOURCE_DATE_EPOCH set to the time of the Debian changelog's newest entry.
set(with_source_date ${CMAKE_COMMAND} -DSOURCE=<SOURCE_DIR> -P ${inputs_dir}/with_source_date.cmake --)

set_property(GLOBAL PROPERTY library_prefixes "")

# orlumen_library(NAME SOURCE <debian source or "">  VERSION <debian version>  PREFIX <folder>
#                 [OPTIONS <recorded options>...] [PATCHES <files>...] [UNPACKED <source folder>]
#                 [DEB <binary package file>] [HOST] STEPS <ExternalProject_Add arguments>...)
# OPTIONS are what the stamp records of the build (the zip's SOURCES.txt shows them, the paths as
# the placeholders ExternalProject fills in); UNPACKED names a source folder already on the
# machine, and DEB a Debian binary package among the fetched sources (SOURCE then names the binary
# package), instead of a Debian source package to unpack. A HOST library only serves the building
# of the others (Qt's moc, rcc and uic, headers): it is no prefix of the program's.
function(orlumen_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "HOST" "SOURCE;VERSION;PREFIX;UNPACKED;DEB"
                        "OPTIONS;PATCHES;STEPS")
  set(work ${CMAKE_BINARY_DIR}/work/${name})
  set(inputs_file ${work}/${name}.inputs)

  set(patch_commands)
  set(patch_line "")
  if(arg_PATCHES)
    short_digest(patch_digest ${arg_PATCHES})
    set(patch_line "patches ${patch_digest}\n")
    foreach(patch IN LISTS arg_PATCHES)
      get_filename_component(patch_name ${patch} NAME)
      configure_file(${patch} ${inputs_dir}/patches/${patch_name} COPYONLY)
      list(APPEND patch_commands COMMAND patch -d <SOURCE_DIR> -p1 -i
           ${inputs_dir}/patches/${patch_name})
    endforeach()
    list(POP_FRONT patch_commands)
  endif()

  short_digest(script_digest ${CMAKE_CURRENT_LIST_DIR}/${name}.cmake
               ${CMAKE_CURRENT_FUNCTION_LIST_FILE} ${CMAKE_CURRENT_LIST_DIR}/with_source_date.cmake)
  list(JOIN arg_OPTIONS "\n" options)
  # The stamp's form: the source package and version first, then the options, the patches'
  # digest, the digests of what decides when to build again, and the compiler.
  file(CONFIGURE OUTPUT ${inputs_file} CONTENT "${arg_SOURCE} ${arg_VERSION}
${options}
${patch_line}script ${script_digest}
toolchain ${toolchain_digest}
compiler ${compiler_version} ${compiler_package}
")

  if(arg_UNPACKED)
    set(source_dir ${arg_UNPACKED})
    set(unpack COMMAND ${CMAKE_COMMAND} -E true)
  elseif(arg_DEB)
    set(source_dir ${work}/src)
    set(unpack COMMAND dpkg-deb -x ${ORLUMEN_DEBIAN_SOURCES}/${arg_DEB} <SOURCE_DIR>)
  else()
    string(REGEX REPLACE "^[0-9]+:" "" file_version "${arg_VERSION}")
    set(source_dir ${work}/src)
    set(unpack COMMAND dpkg-source --no-check -x
               ${ORLUMEN_DEBIAN_SOURCES}/${arg_SOURCE}_${file_version}.dsc <SOURCE_DIR>)
  endif()
  set(removal <BINARY_DIR> <INSTALL_DIR>)
  if(NOT arg_UNPACKED)
    list(APPEND removal <SOURCE_DIR>)
  endif()
  ExternalProject_Add(${name}
    PREFIX ${work}
    SOURCE_DIR ${source_dir}
    BINARY_DIR ${work}/build
    STAMP_DIR ${work}/stamp
    TMP_DIR ${work}/tmp
    DOWNLOAD_DIR ${work}
    INSTALL_DIR ${arg_PREFIX}
    LOG_DIR ${CMAKE_BINARY_DIR}/logs
    # A fresh start: what an earlier build of other inputs left goes first.
    DOWNLOAD_COMMAND ${CMAKE_COMMAND} -E rm -rf ${removal}
      COMMAND ${CMAKE_COMMAND} -E make_directory <BINARY_DIR> <INSTALL_DIR> ${unpack}
    PATCH_COMMAND ${patch_commands}
    UPDATE_COMMAND ""
    LOG_DOWNLOAD ON LOG_PATCH ON LOG_CONFIGURE ON LOG_BUILD ON LOG_INSTALL ON
    LOG_MERGED_STDOUTERR ON LOG_OUTPUT_ON_FAILURE ON
    ${arg_STEPS})
  ExternalProject_Add_StepDependencies(${name} download ${inputs_file})
  # The stamp, last: the zip's account of the library reads it.
  ExternalProject_Add_Step(${name} record
    COMMAND ${CMAKE_COMMAND} -E copy ${inputs_file} <INSTALL_DIR>/.orlumen-stamp
    DEPENDEES install
    DEPENDS ${inputs_file}
    COMMENT "${name} for Windows is built into ${arg_PREFIX}")

  if(arg_HOST)
    return()
  endif()
  set_property(GLOBAL APPEND PROPERTY library_prefixes ${arg_PREFIX})
endfunction()

# The options of a CMake project NAME, in cmake_options: a Release build installed into its
# prefix, with the flags above, and the project's own options after them.
macro(cmake_project_steps name)
  reproducible_flags(${name} flags)
  set(cmake_options
      -DCMAKE_BUILD_TYPE=Release
      -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
      "-DCMAKE_C_FLAGS=${flags}" "-DCMAKE_CXX_FLAGS=${flags}"
      -DCMAKE_SHARED_LINKER_FLAGS=${reproducible_link_flags}
      -DCMAKE_MODULE_LINKER_FLAGS=${reproducible_link_flags}
      -DCMAKE_EXE_LINKER_FLAGS=${reproducible_link_flags}
      ${ARGN})
endmacro()

# A CMake project built with Ninja and the toolchain file into CACHE/NAME-<upstream version>, with
# the cmake_options of cmake_project_steps(). The further arguments go to orlumen_library(); with
# HOST among them, the project is built for this machine with its own compiler instead.
function(orlumen_cmake_library name source version)
  string(REGEX REPLACE "^[0-9]+:" "" upstream ${version})
  string(REGEX REPLACE "[+-].*$" "" upstream ${upstream})
  set(dated ${with_source_date})
  if("UNPACKED" IN_LIST ARGN)
    set(dated "") # no Debian changelog beside a source folder of the machine's
  endif()
  set(toolchain_option -DCMAKE_TOOLCHAIN_FILE=${toolchain})
  if("HOST" IN_LIST ARGN)
    set(toolchain_option "")
  endif()
  orlumen_library(${name} SOURCE ${source} VERSION ${version}
    PREFIX ${CMAKE_BINARY_DIR}/${name}-${upstream} OPTIONS ${cmake_options} ${ARGN}
    STEPS
    CONFIGURE_COMMAND ${CMAKE_COMMAND} -S <SOURCE_DIR> -B <BINARY_DIR> -G Ninja
                      ${toolchain_option} ${cmake_options}
    BUILD_COMMAND ${dated} ${CMAKE_COMMAND} --build <BINARY_DIR> -j ${ORLUMEN_JOBS}
    INSTALL_COMMAND ${CMAKE_COMMAND} --install <BINARY_DIR>)
endfunction()

# The prefixes as the program's toolchain file reads them (a ;-list): all of them for the program
# and its tests, in prefixes-all, and without Qt for the tests of net/ and lookup/ alone.
function(orlumen_write_prefixes)
  get_property(all GLOBAL PROPERTY library_prefixes)
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/prefixes-all CONTENT "${all}\n")
  list(FILTER all EXCLUDE REGEX "/qt-[^/]*$")
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/prefixes-core CONTENT "${all}\n")
endfunction()
