# The program's icon: the SVG drawn for it, rendered at build time to the PNG sizes that menus,
# task bars and title bars pick from.
set(ORLUMEN_ICON_SVG ${CMAKE_CURRENT_LIST_DIR}/orlumen-search.svg)
set(ORLUMEN_ICON_SIZES 16 32 48 64 128 256)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)

# Windows picks from these for its icon file, 24 px being the size of small task bar and list
# icons at 150 % scale.
set(ORLUMEN_WINDOWS_ICON_SIZES 16 24 32 48 64 128 256)

# Renders one PNG per size to <dir>/<size>/orlumen-search.png and sets out_var to their paths;
# the sizes are ORLUMEN_ICON_SIZES unless more arguments name others. The custom commands live in
# the calling directory, so its targets may list the PNGs as sources.
function(orlumen_render_icons dir out_var)
  set(sizes ${ARGN})
  if(NOT sizes)
    set(sizes ${ORLUMEN_ICON_SIZES})
  endif()
  set(pngs)
  foreach(size IN LISTS sizes)
    set(png ${dir}/${size}/orlumen-search.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/${size}
      COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${ORLUMEN_ICON_SVG}
      DEPENDS ${ORLUMEN_ICON_SVG}
      COMMENT "Rendering the ${size} px icon"
      VERBATIM)
    list(APPEND pngs ${png})
  endforeach()
  set(${out_var} ${pngs} PARENT_SCOPE)
endfunction()
