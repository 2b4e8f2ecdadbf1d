# The Debian package: the program, its menu entry and icons as `cmake --install` lays them out,
# with its documents, manual page and software-centre metadata, and dependencies read from the
# libraries the program links.
# Debian's layout and tools (gzip, CPack's DEB generator) apply to Unix-like systems only; for
# Windows the program ships as a zip.
if(NOT TARGET orlumen-search)
  return()
endif()
include(${CMAKE_CURRENT_LIST_DIR}/identity.cmake)
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows.cmake)
  return()
endif()
if(NOT UNIX)
  return()
endif()

add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/screenshot ${PROJECT_BINARY_DIR}/packaging/screenshot)

set(ORLUMEN_MAINTAINER
    "Orlumen 캐릭터 검색기 contributors <maintainers@orlumen-search.invalid>" CACHE STRING
    "Maintainer field of the Debian package, as Name <address>")
set(ORLUMEN_SCREENSHOT_URL "" CACHE STRING
    "https address of a published copy of docs/screenshot.png for software centres; empty: none")
set(ORLUMEN_HOMEPAGE_URL "https://orlumen-search.invalid/" CACHE STRING
    "The project's homepage, shown by software centres")
# Reverse-DNS of the project's own domain, which the project does not have yet: the reserved
# top-level name .invalid says so rather than borrowing someone else's (AppStream 1.0's validator
# notes that it does not know that top-level name, as an info). The homepage's default and the
# maintainer's address are under the same name.
set(ORLUMEN_APPSTREAM_ID invalid.orlumen_search.orlumen_search)

set(packaging_dir ${CMAKE_CURRENT_LIST_DIR})
set(packaging_out ${PROJECT_BINARY_DIR}/packaging)

# The icon sizes the package holds, for scripts/package to check the unpacked package against.
include(${packaging_dir}/icons.cmake)
list(JOIN ORLUMEN_ICON_SIZES " " icon_sizes)
file(CONFIGURE OUTPUT ${packaging_out}/icon_sizes CONTENT "${icon_sizes}\n")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)

# The newest changelog entry must name the project's version; its date is the source date
# (cmake/source_date.cmake), which the manual page and the AppStream release show.
file(STRINGS ${packaging_dir}/changelog changelog_lines ENCODING UTF-8)
list(GET changelog_lines 0 changelog_head)
if(NOT changelog_head MATCHES "^orlumen-search \\(([^)]+)\\)")
  message(FATAL_ERROR "packaging/changelog does not start with an orlumen-search entry")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog's newest entry is ${CMAKE_MATCH_1}, the project "
                      "is ${PROJECT_VERSION}: add an entry for it")
endif()

# The copyright file in the machine-readable format, its holder and licence text from LICENSE.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
if(NOT license MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.*[^\n])\n*$")
  message(FATAL_ERROR "LICENSE has no copyright line followed by the licence")
endif()
set(ORLUMEN_COPYRIGHT ${CMAKE_MATCH_1})
string(REPLACE "\n\n" "\n.\n" license_text "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " ORLUMEN_LICENSE_TEXT " ${license_text}")
configure_file(${packaging_dir}/copyright.in ${packaging_out}/copyright @ONLY)

# The manual page names the endpoints this build asks.
configure_file(${packaging_dir}/orlumen-search.1.in ${packaging_out}/orlumen-search.1 @ONLY)
configure_file(${packaging_dir}/changelog ${packaging_out}/changelog COPYONLY)

set(ORLUMEN_SCREENSHOTS_XML "")
if(ORLUMEN_SCREENSHOT_URL)
  if(NOT ORLUMEN_SCREENSHOT_URL MATCHES "^https://")
    message(FATAL_ERROR "ORLUMEN_SCREENSHOT_URL must be an https address")
  endif()
  string(JOIN "\n" ORLUMEN_SCREENSHOTS_XML
    "  <screenshots>"
    "    <screenshot type=\"default\">"
    "      <caption>바람 검색 결과와 두 번째 캐릭터의 계정 목록</caption>"
    "      <image>${ORLUMEN_SCREENSHOT_URL}</image>"
    "    </screenshot>"
    "  </screenshots>")
endif()
# The maker, in the form the AppStream of the release built on reads: 1.0 (Debian 13) has
# <developer> with an id and a <name> and calls <developer_name> deprecated; 0.16 (Debian 12) reads
# only <developer_name> and calls <developer> an unknown tag. Without appstreamcli both are given,
# which every release reads.
find_program(APPSTREAMCLI appstreamcli)
set(appstream_version "")
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} --version OUTPUT_VARIABLE appstream_says
                  RESULT_VARIABLE appstream_failed ERROR_QUIET)
  if(NOT appstream_failed AND appstream_says MATCHES "([0-9]+\\.[0-9]+(\\.[0-9]+)?)")
    set(appstream_version ${CMAKE_MATCH_1})
  endif()
endif()
string(JOIN "\n" developer_new
  "  <developer id=\"invalid.orlumen_search\">"
  "    <name>${ORLUMEN_VENDOR}</name>"
  "  </developer>")
set(developer_old "  <developer_name>${ORLUMEN_VENDOR}</developer_name>")
if(NOT appstream_version)
  set(ORLUMEN_DEVELOPER_XML "${developer_new}\n${developer_old}")
elseif(appstream_version VERSION_LESS 1.0)
  set(ORLUMEN_DEVELOPER_XML "${developer_old}")
else()
  set(ORLUMEN_DEVELOPER_XML "${developer_new}")
endif()
if(NOT ORLUMEN_HOMEPAGE_URL MATCHES "^https?://[^/]")
  message(FATAL_ERROR "ORLUMEN_HOMEPAGE_URL must be an http or https address")
endif()
# scripts/package validates the file with the network (which checks that its addresses answer)
# only when it names one to be reached: a homepage outside .invalid.
if(ORLUMEN_HOMEPAGE_URL MATCHES "^https?://([^/]+\\.)?invalid(/|$)")
  set(appstream_net --no-net)
else()
  set(appstream_net "")
endif()
file(CONFIGURE OUTPUT ${packaging_out}/appstream_validate_options CONTENT "${appstream_net}\n")
set(ORLUMEN_METAINFO ${packaging_out}/${ORLUMEN_APPSTREAM_ID}.metainfo.xml)
configure_file(${packaging_dir}/orlumen-search.metainfo.xml.in ${ORLUMEN_METAINFO} @ONLY)

# Debian ships the changelog and manual pages compressed at the highest level, without a time
# stamp, so that the same sources give the same package.
find_program(GZIP gzip REQUIRED)
set(packaging_gz)
foreach(plain ${packaging_out}/changelog ${packaging_out}/orlumen-search.1)
  add_custom_command(OUTPUT ${plain}.gz
    COMMAND ${GZIP} -9 -n -k -f ${plain}
    DEPENDS ${plain}
    VERBATIM)
  list(APPEND packaging_gz ${plain}.gz)
endforeach()
add_custom_target(orlumen_package_documents ALL DEPENDS ${packaging_gz})

install(FILES ${packaging_out}/copyright ${packaging_out}/changelog.gz
        DESTINATION share/doc/orlumen-search)
install(FILES ${packaging_out}/orlumen-search.1.gz DESTINATION share/man/man1)
install(FILES ${ORLUMEN_METAINFO} DESTINATION share/metainfo)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orlumen-search)
set(CPACK_PACKAGE_VENDOR "${ORLUMEN_VENDOR}")
set(CPACK_PACKAGE_CONTACT "${ORLUMEN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Game character search with a Korean interface")
# Each line within 80 columns, as Debian's tools show it.
set(CPACK_PACKAGE_DESCRIPTION [[
Looks up the game's player characters through the operator's public web
pages: pick a server, type a name, and see every matching character with
job, levels, guild and online status. Choosing one lists every character
of its account with their C-Code.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

configure_file(${packaging_dir}/cpack_source_date.cmake.in ${packaging_out}/cpack_source_date.cmake
               @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${packaging_out}/cpack_source_date.cmake)
# The package's folders, and its ar members, the same whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
configure_file(${packaging_dir}/deb_members.cmake.in ${packaging_out}/deb_members.cmake @ONLY)
set(CPACK_POST_BUILD_SCRIPTS ${packaging_out}/deb_members.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORLUMEN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without a Hangul font the window's texts show as boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-nanum)

include(CPack)
