# What the program calls itself wherever it is packaged: its name, its maker (the Debian package's
# vendor, the Windows installer's publisher and the exe's CompanyName), its copyright line (from
# LICENSE) and the title of its window, which the Windows Start menu entry carries so that the
# entry and the task bar name the same thing.
# Included from each directory that needs the names, so no include guard: each gets them.

set(ORLUMEN_PRODUCT_NAME "Orlumen 캐릭터 검색기")
set(ORLUMEN_VENDOR "Orlumen 캐릭터 검색기 contributors")

file(READ ${PROJECT_SOURCE_DIR}/LICENSE orlumen_license)
if(NOT orlumen_license MATCHES "Copyright \\(c\\) ([^\n]+)\n")
  message(FATAL_ERROR "LICENSE has no copyright line")
endif()
set(ORLUMEN_COPYRIGHT ${CMAKE_MATCH_1})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

# Sets OUT to the window's title, the program's own constant, read here so that there is one copy
# of it.
function(orlumen_window_title out)
  set(header ${PROJECT_SOURCE_DIR}/app/window/main_window.h)
  file(STRINGS ${header} line REGEX "window_title = \"[^\"]+\"" ENCODING UTF-8)
  if(NOT line MATCHES "window_title = \"([^\"]+)\"")
    message(FATAL_ERROR "${header} does not define window_title as one string")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${header})
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
