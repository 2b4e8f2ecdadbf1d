# Fails when a layer of the source tree at ROOT includes what lies above it, or Qt where it must
# not, or what another folder keeps under its private/. From the bottom up: net/ and lookup/
# (plain C++), then the window layer app/, which is itself layered: what its folders share at its
# top, accessibility/, window/, run/, handlers/; then actions/, and the composition program/
# above all. A layer with no source file fails too, so that a moved folder cannot pass for a clean
# one, and so does a file in a folder of app/ that is no layer, which would go unchecked.
#   cmake -DROOT=<source tree> -P check_includes.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()

set(qt_include "<Qt?[A-Z][A-Za-z]*[/>]")
set(app_folders accessibility window run handlers)
# Per layer, bottom first: its folder, whether its subfolders belong to it, and a regular
# expression of the included names it must not use.
set(layers net lookup app_top app_accessibility app_window app_run app_handlers actions)
set(net_folder net)
set(net_forbidden "${qt_include}|\"(lookup|app|actions|program)/")
set(lookup_folder lookup)
set(lookup_forbidden "${qt_include}|\"(app|actions|program)/")
set(app_top_folder app)
set(app_top_flat TRUE)
set(app_top_forbidden "\"(app/(accessibility|window|run|handlers)|actions|program)/")
set(app_accessibility_folder app/accessibility)
set(app_accessibility_forbidden "\"(app/(window|run|handlers)|actions|program)/")
set(app_window_folder app/window)
set(app_window_forbidden "\"(app/(run|handlers)|actions|program)/")
set(app_run_folder app/run)
set(app_run_forbidden "\"(app/handlers|actions|program)/")
set(app_handlers_folder app/handlers)
set(app_handlers_forbidden "\"(actions|program)/")
set(actions_folder actions)
set(actions_forbidden "\"program/")

set(faults "")
set(checked "")
foreach(layer IN LISTS layers)
  set(folder "${${layer}_folder}")
  if(${layer}_flat)
    file(GLOB sources LIST_DIRECTORIES false "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  else()
    file(GLOB_RECURSE sources LIST_DIRECTORIES false "${ROOT}/${folder}/*.h"
         "${ROOT}/${folder}/*.cpp")
  endif()
  if(NOT sources)
    string(APPEND faults "\n  ${folder}/: no source file found under ${ROOT}/${folder}")
    continue()
  endif()
  list(APPEND checked ${sources})
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH shown "${ROOT}" "${source}")
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      if(line MATCHES "${${layer}_forbidden}")
        string(APPEND faults "\n  ${shown}: ${line}")
      # What a folder keeps under private/ is its own: included only from within the folder.
      elseif(line MATCHES "\"(([a-z_]+/)*[a-z_]+)/private/")
        string(LENGTH "${CMAKE_MATCH_1}/" owner_length)
        string(SUBSTRING "${shown}" 0 ${owner_length} shown_start)
        if(NOT shown_start STREQUAL "${CMAKE_MATCH_1}/")
          string(APPEND faults "\n  ${shown}: ${line} (private to ${CMAKE_MATCH_1}/)")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

file(GLOB_RECURSE app_sources LIST_DIRECTORIES false "${ROOT}/app/*.h" "${ROOT}/app/*.cpp")
foreach(source IN LISTS app_sources)
  if(NOT source IN_LIST checked)
    file(RELATIVE_PATH shown "${ROOT}" "${source}")
    string(APPEND faults "\n  ${shown}: in a folder of app/ that is no layer (${app_folders})")
  endif()
endforeach()

if(faults)
  message(FATAL_ERROR "includes that point upward, reach Qt below the window or reach into another "
                      "folder's private/:${faults}")
endif()
