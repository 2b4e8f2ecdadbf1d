# Install step of the Windows packages (after the binaries are stripped): the binaries built here,
# the program, its Qt plugins and the DLLs of the libraries built into the prefixes, are signed
# when the build names a certificate (sign.cmake). The DLLs that are Debian's own builds are
# left as Debian made them. Their places in the zip are written to ${zip_work}/built-here.txt in
# either case, for the signing test. Signed or not, each gets the PE checksum that removing a
# signature writes (binutils' strip leaves a stale one), so that the signed files, without their
# signatures, are the unsigned build's.
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/sign.cmake)

set(staged "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
set(built_here)
foreach(place origin IN ZIP_LISTS zip_places zip_origins)
  set(ours FALSE)
  if(place STREQUAL zip_program_place OR place IN_LIST zip_plugin_places)
    set(ours TRUE)
  endif()
  foreach(prefix IN LISTS zip_library_prefixes)
    string(FIND "${origin}" "${prefix}/" at)
    if(at EQUAL 0)
      set(ours TRUE)
    endif()
  endforeach()
  if(ours)
    list(APPEND built_here ${place})
  endif()
endforeach()
list(SORT built_here)
list(JOIN built_here "\n" listed)
file(WRITE ${zip_work}/built-here.txt "${listed}\n")

list(TRANSFORM built_here PREPEND ${staged}/ OUTPUT_VARIABLE to_sign)
foreach(binary IN LISTS to_sign)
  execute_process(COMMAND ${pe_signable} ${binary} RESULT_VARIABLE summed)
  if(NOT summed EQUAL 0)
    message(FATAL_ERROR "${binary} could not be given its checksum")
  endif()
endforeach()
# The zip and the installer are laid out one after the other, and each signature carries its own
# time: each binary is signed once, and the same signed file goes into both. The signed copies
# are kept by what they sign and with what.
if(sign_cert)
  file(SHA256 ${sign_cert} signer)
  string(SHA256 signer "${signer}|${sign_description}|${sign_timestamp_url}")
  set(signed_copies ${zip_work}/signed)
  file(MAKE_DIRECTORY ${signed_copies})
  foreach(binary IN LISTS to_sign)
    file(SHA256 ${binary} unsigned)
    string(SHA256 copy "${signer}|${unsigned}")
    set(copy ${signed_copies}/${copy})
    if(NOT EXISTS ${copy})
      orlumen_sign(${binary})
      file(COPY_FILE ${binary} ${copy}.new)
      file(RENAME ${copy}.new ${copy})
    else()
      file(COPY_FILE ${copy} ${binary})
    endif()
  endforeach()
  list(LENGTH to_sign count)
  message(STATUS "signed ${count} binaries built here")
endif()
