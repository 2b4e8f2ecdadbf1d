# The include check itself: a small tree per case, written here, must fail the check with the
# fault named, and a clean one must pass.
#   cmake -DCHECK=<check_includes.cmake> -DSCRATCH=<folder> -P check_catches_faults.cmake
cmake_minimum_required(VERSION 3.25)

# case name | file written | its include line ("" for a clean tree) | what the check says
set(cases
  "clean|net/a.h||"
  "Qt in net|net/http/a.cpp|#include <QString>|net/http/a.cpp"
  "a Qt module path in lookup|lookup/a.h|#  include <QtCore/qstring.h>|lookup/a.h"
  "lookup in net|net/a.cpp|#include \"lookup/site.h\"|net/a.cpp"
  "the window in lookup|lookup/a.cpp|#include \"app/window/main_window.h\"|lookup/a.cpp"
  "the menu in app|app/window/a.cpp|#include \"actions/account_menu.h\"|app/window/a.cpp"
  "the composition in actions|actions/a.cpp|#include \"program/composition.h\"|actions/a.cpp"
  "a folder of app in its top|app/a.h|#include \"app/window/tables.h\"|app/a.h"
  "the window in accessibility|app/accessibility/private/a.cpp|#include \"app/window/main_window.h\"|app/accessibility/private/a.cpp"
  "the run in the window|app/window/a.cpp|#include \"app/run/window_run.h\"|app/window/a.cpp"
  "a handler in the run|app/run/a.h|#include \"app/handlers/handlers.h\"|app/run/a.h"
  "another folder's private|app/run/a.cpp|#include \"app/window/private/column_stretch.h\"|private to app/window/"
  "a private of net's from lookup|lookup/a.cpp|#include \"net/http/private/tls_trust.h\"|private to net/http/"
  "its own private|app/window/a.cpp|#include \"app/window/private/column_stretch.h\"|"
  "a folder of app that is no layer|app/extra/a.cpp|#include <QString>|app/extra/a.cpp"
  "a layer missing|-|-|no source file found under")

set(failed "")
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 name)
  list(GET fields 1 path)
  list(GET fields 2 include)
  list(GET fields 3 expected)
  set(tree "${SCRATCH}/tree")
  file(REMOVE_RECURSE "${tree}")
  foreach(layer IN ITEMS net lookup app app/accessibility app/window app/run app/handlers actions)
    if(NOT (path STREQUAL "-" AND layer STREQUAL "actions"))
      file(WRITE "${tree}/${layer}/clean.h" "#pragma once\n#include <string>\n#include \"net/deadline.h\"\n")
    endif()
  endforeach()
  if(NOT path STREQUAL "-")
    file(WRITE "${tree}/${path}" "${include}\n")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${tree} -P "${CHECK}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expected STREQUAL "")
    if(NOT status EQUAL 0)
      string(APPEND failed "\n  ${name}: the check failed on a clean tree: ${out}")
    endif()
  elseif(status EQUAL 0)
    string(APPEND failed "\n  ${name}: the check passed")
  elseif(NOT out MATCHES "${expected}")
    string(APPEND failed "\n  ${name}: the check failed without naming ${expected}: ${out}")
  endif()
endforeach()
file(REMOVE_RECURSE "${SCRATCH}/tree")

if(failed)
  message(FATAL_ERROR "the include check missed faults:${failed}")
endif()
