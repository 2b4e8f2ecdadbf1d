# The Windows test programs run under Wine, one Wine process per test: ctest starts each through
# the emulator, this build's run_under_wine.sh, which gives them a Wine prefix of the build's own
# (made once, by the first program that starts), quiet, with the library prefixes' and MinGW's DLL
# folders on Wine's search path. Wine passes no QT_ variable of the environment on to a program,
# so Qt's platform is chosen on the command line, and Qt's offscreen platform reads its fonts from
# Qt's lib/fonts, where the library build links the machine's Nanum and DejaVu fonts.
# The toolchain file finds wine as ORLUMEN_WINE.
if(NOT ORLUMEN_WINE)
  message(FATAL_ERROR "no wine to run the Windows tests with (scripts/setup --windows installs it)")
endif()

set(wine_dir ${PROJECT_BINARY_DIR}/wine)
# Unix folders as Wine's Z: drive shows them.
function(wine_path out)
  set(paths)
  foreach(folder IN LISTS ARGN)
    string(REPLACE "/" "\\" folder "Z:${folder}")
    list(APPEND paths "${folder}")
  endforeach()
  set(${out} "${paths}" PARENT_SCOPE)
endfunction()
wine_path(wine_dll_path ${ORLUMEN_WINDOWS_DLL_FOLDERS})

file(READ ${CMAKE_CURRENT_LIST_DIR}/run_under_wine.sh.in wrapper)
file(CONFIGURE OUTPUT ${wine_dir}/run_under_wine.sh CONTENT "${wrapper}" @ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR sh ${wine_dir}/run_under_wine.sh)

# The folders outside the build that its tests read (the tree's scripts, the libraries' prefixes
# with Qt's plugins, MinGW's DLLs), one a line, for a run elsewhere that shows them at the same
# paths: scripts/windows.d/wine10 in a Debian 13 root.
set(read_outside ${PROJECT_SOURCE_DIR} ${ORLUMEN_WINDOWS_PREFIX})
foreach(folder IN LISTS ORLUMEN_WINDOWS_DLL_FOLDERS)
  set(inside FALSE)
  foreach(prefix IN LISTS ORLUMEN_WINDOWS_PREFIX)
    cmake_path(IS_PREFIX prefix "${folder}" NORMALIZE inside)
    if(inside)
      break()
    endif()
  endforeach()
  if(NOT inside)
    list(APPEND read_outside ${folder})
  endif()
endforeach()
list(JOIN read_outside "\n" read_outside)
file(CONFIGURE OUTPUT ${wine_dir}/read_outside.txt CONTENT "${read_outside}\n" @ONLY)

# Each GoogleTest case is a test of its own. A program lists its cases under Wine, whose first
# start in a build makes the prefix, which takes far longer than discovery's usual 5 s.
set(ORLUMEN_DISCOVERY_TIMEOUT 120)

# A Qt Test program under Wine, as the test NAME: with ARGS, through the launcher given (a script
# that starts what the test needs around it, then runs the rest of its command line), and with
# its report written to a file and shown (qtest_under_wine.sh).
function(orlumen_wine_qtest name target)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "LAUNCHER")
  add_test(NAME ${name}
           COMMAND ${arg_LAUNCHER} bash ${PROJECT_SOURCE_DIR}/tests/wine/qtest_under_wine.sh
                   ${CMAKE_CURRENT_BINARY_DIR}/${name}.report.txt ${CMAKE_CROSSCOMPILING_EMULATOR}
                   $<TARGET_FILE:${target}> ${arg_UNPARSED_ARGUMENTS})
endfunction()
