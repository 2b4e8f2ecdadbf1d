# The Windows resources of the program: its icon, assembled from the SVG rendered at each size
# Windows picks from, and its version information (name, version, maker, copyright). The icon's
# largest size is kept as PNG, as Windows reads it; the smaller ones are bitmaps, which every
# part of Windows draws. rsvg-convert and icotool write no times or names, so the same SVG gives
# the same icon file.
include(${PROJECT_SOURCE_DIR}/packaging/icons.cmake)
include(${PROJECT_SOURCE_DIR}/packaging/identity.cmake)
find_program(ORLUMEN_ICOTOOL icotool REQUIRED)

# Adds the resources to the executable TARGET; the custom commands live in the calling directory,
# the target's own.
function(orlumen_add_windows_resources target)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/windows-resources)
  orlumen_render_icons(${out} pngs ${ORLUMEN_WINDOWS_ICON_SIZES})
  set(bitmaps ${pngs})
  list(POP_BACK bitmaps largest)
  set(rc_icon ${out}/${target}.ico)
  add_custom_command(OUTPUT ${rc_icon}
    COMMAND ${ORLUMEN_ICOTOOL} --create --output=${rc_icon} ${bitmaps} --raw=${largest}
    DEPENDS ${pngs}
    COMMENT "Assembling the program's Windows icon"
    VERBATIM)
  add_custom_target(${target}_windows_icon DEPENDS ${rc_icon})
  # The installer shows the same icon (packaging/windows.cmake).
  set_property(GLOBAL PROPERTY orlumen_windows_icon ${rc_icon})

  set(rc_name ${target})
  get_target_property(suffix ${target} SUFFIX)
  if(NOT suffix)
    set(suffix ${CMAKE_EXECUTABLE_SUFFIX})
  endif()
  set(rc_file_name ${target}${suffix})
  set(rc_version ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH} 0)
  list(TRANSFORM rc_version REPLACE "^$" "0")
  list(JOIN rc_version "," rc_version_commas)
  set(rc ${out}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/orlumen-search.rc.in ${rc} @ONLY)

  target_sources(${target} PRIVATE ${rc})
  # windres reports no dependencies: the icon is named for the build to see it.
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${rc_icon})
  add_dependencies(${target} ${target}_windows_icon)
endfunction()
