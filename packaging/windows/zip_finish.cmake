# Run by cpack once it has written a package; acts on the zip alone (installer/installer_finish.cmake
# takes the installer). CPack 3.25 adds the files in the order the file
# system lists them, with the modes the builder's umask left and the owner and group they have
# here, so strip-nondeterminism writes the zip again: its entries sorted by name, each dated the
# source date, 0644 (folders 0755), owned by 0. Archive::Zip writes the entries' DOS times in
# local time: here UTC, as everywhere else. Then the archive of the shipped libraries' sources
# beside the zip, the same way: names sorted, the source date, owner 0, fixed modes, and xz on one
# thread, which gives the same bytes on every machine. Its members are mostly compressed tarballs
# already, which xz's lowest level packs as tightly as its highest.
# Run by cmake_install.cmake or cpack, which set no policies: this script's own.
cmake_policy(VERSION 3.25)
include(${CPACK_ORLUMEN_ZIP_SETTINGS})
set(ENV{TZ} UTC)

set(zip ${CPACK_PACKAGE_FILES})
list(FILTER zip INCLUDE REGEX "\\.zip$")
if(NOT zip)
  return()
endif()
list(LENGTH zip count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} zips, not one: ${zip}")
endif()
execute_process(COMMAND ${zip_strip_nondeterminism} --type zip --timestamp ${zip_source_date} ${zip}
                RESULT_VARIABLE normalised)
if(NOT normalised EQUAL 0)
  message(FATAL_ERROR "strip-nondeterminism could not write ${zip} again")
endif()

# CPack copies the zip from its scratch folder into the package folder after this script.
set(archive ${CPACK_PACKAGE_DIRECTORY}/${zip_sources_name}.tar.xz)
file(REMOVE ${archive})
execute_process(
  COMMAND ${zip_tar} --create --file=- --directory=${zip_work}/sources --dereference
          --sort=name --format=gnu --mtime=@${zip_source_date} --owner=0 --group=0 --numeric-owner
          --mode=u=rw,go=r,a+X ${zip_sources_name}
  COMMAND ${zip_xz} -0 --threads=1
  OUTPUT_FILE ${archive}
  RESULTS_VARIABLE archived)
if(NOT archived STREQUAL "0;0")
  file(REMOVE ${archive})
  message(FATAL_ERROR "the sources archive ${archive} could not be written (tar, xz: ${archived})")
endif()
message(STATUS "the sources archive ${archive}")
