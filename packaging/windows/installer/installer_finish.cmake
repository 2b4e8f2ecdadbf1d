# Run by cpack once it has written a package; acts on the installer alone (zip_finish.cmake
# takes the zip). A signature is appended at a multiple of 8 bytes and osslsigncode writes the PE
# checksum whenever it signs or removes a signature, where makensis pads nothing and leaves the
# checksum 0: the installer is padded and gets its checksum here (pe_signable.py), so that
# removing a signature gives back these bytes. Then it is signed, when the build names a
# certificate.
# CPack copies the installer from its scratch folder into the package folder after this script.
cmake_policy(VERSION 3.25)
include(${CPACK_ORLUMEN_ZIP_SETTINGS})
include(${CMAKE_CURRENT_LIST_DIR}/../sign.cmake)

set(installers ${CPACK_PACKAGE_FILES})
list(FILTER installers INCLUDE REGEX "\\.exe$")
if(NOT installers)
  return()
endif()
list(LENGTH installers count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} installers, not one: ${installers}")
endif()
execute_process(COMMAND ${pe_signable} ${installers} RESULT_VARIABLE summed)
if(NOT summed EQUAL 0)
  message(FATAL_ERROR "${installers} could not be padded and checksummed")
endif()
if(sign_cert)
  orlumen_sign(${installers})
  message(STATUS "signed ${installers}")
endif()
