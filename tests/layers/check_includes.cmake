# Fails when a layer of the source tree at ROOT includes what lies above it, or Qt where it must
# not: net/ and lookup/ are plain C++, app/ reaches neither the menu nor the composition, and
# actions/ not the composition. A layer with no source file fails too, so that a moved folder
# cannot pass for a clean one.
#   cmake -DROOT=<source tree> -P check_includes.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()

set(qt_include "<Qt?[A-Z][A-Za-z]*[/>]")
# Per layer: a regular expression of the included names it must not use.
set(forbidden_net "${qt_include}|\"(lookup|app|actions|program)/")
set(forbidden_lookup "${qt_include}|\"(app|actions|program)/")
set(forbidden_app "\"(actions|program)/")
set(forbidden_actions "\"program/")

set(faults "")
foreach(layer IN ITEMS net lookup app actions)
  file(GLOB_RECURSE sources LIST_DIRECTORIES false "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.cpp")
  if(NOT sources)
    string(APPEND faults "\n  ${layer}/: no source file found under ${ROOT}/${layer}")
    continue()
  endif()
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      if(line MATCHES "${forbidden_${layer}}")
        file(RELATIVE_PATH shown "${ROOT}" "${source}")
        string(APPEND faults "\n  ${shown}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "includes that point upward or reach Qt below the window:${faults}")
endif()
