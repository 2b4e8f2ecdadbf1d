# Where the licences of what the zip ships come from.

# For each Debian source package the zip's libraries are built from: the files of its upstream
# tarball that hold the licences (patterns within the tarball; `*` crosses folders), and what
# licenses/SOURCES.txt says of it beyond where it comes from.
set(zip_licence_files_qt6-base
    */LICENSES/LGPL-3.0-only.txt */LICENSES/GPL-3.0-only.txt
    # The third-party code Qt carries, some of it compiled into its DLLs.
    */src/3rdparty/*/LICENSE* */src/3rdparty/*/LICENCE* */src/3rdparty/*/COPYING*
    # SHA-3's (in QtCore) are CC0_LICENSE and BRG_ENDIAN_LICENSE.
    */src/3rdparty/*/*_LICENSE
    */src/3rdparty/*/qt_attribution.json)
set(zip_licence_note_qt6-base [[
  Qt is used under the GNU Lesser General Public License version 3 (qt/LICENSES/LGPL-3.0-only.txt,
  which builds on qt/LICENSES/GPL-3.0-only.txt). Its DLLs may be replaced with other builds of
  Qt 6.8 for MinGW. The parts Qt bundles (FreeType, HarfBuzz, libpng, PCRE2, zlib,
  double-conversion and others) are listed with their licences in qt/src/3rdparty/.]])

set(zip_licence_files_curl */COPYING)
set(zip_licence_files_libxml2 */Copyright)

# A Debian copyright file into FOLDER, with the full texts it refers to in
# /usr/share/common-licenses (which Windows does not have) in FOLDER/common-licenses/.
function(add_debian_copyright copyright folder name)
  file(MAKE_DIRECTORY ${folder})
  file(COPY_FILE ${copyright} ${folder}/${name})
  file(READ ${copyright} text)
  string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9.+_-]*[A-Za-z0-9]" named "${text}")
  list(REMOVE_DUPLICATES named)
  foreach(path IN LISTS named)
    if(NOT EXISTS ${path})
      message(FATAL_ERROR "${copyright} refers to ${path}, which this system does not have")
    endif()
    get_filename_component(licence ${path} NAME)
    file(MAKE_DIRECTORY ${folder}/common-licenses)
    file(COPY_FILE ${path} ${folder}/common-licenses/${licence})
  endforeach()
endfunction()
