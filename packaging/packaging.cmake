# The Debian package: the program, its menu entry and icons as `cmake --install` lays them out,
# with dependencies read from the libraries the program links.
if(NOT TARGET orlumen-search)
  return()
endif()

add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/screenshot ${PROJECT_BINARY_DIR}/packaging/screenshot)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orlumen-search)
set(CPACK_PACKAGE_VENDOR "Brenko")
set(CPACK_PACKAGE_CONTACT "Brenko <brenko@orlumen.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Game character search with a Korean interface")
set(CPACK_PACKAGE_DESCRIPTION
    "Looks up the game's player characters through the operator's public web pages: pick a "
    "server, type a name, and see every matching character with job, levels, guild and online "
    "status. Choosing one lists every character of its account with their C-Code.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without a Hangul font the window's texts show as boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-nanum)

include(CPack)
