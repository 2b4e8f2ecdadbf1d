# Authenticode signatures with osslsigncode, when the build names a certificate
# (ORLUMEN_SIGN_CERT and ORLUMEN_SIGN_KEY; packaging/windows.cmake). A signature is added after
# everything else is done to a file, so that removing it (osslsigncode remove-signature) gives
# back the unsigned build's bytes, which anyone can build again from the sources.
# Read by the install steps and by the step after CPack: sign_tool, sign_cert, sign_key,
# sign_password_file, sign_timestamp_url and sign_description come from zip_settings.cmake, or
# from the caller of the script mode below.
cmake_policy(VERSION 3.25)

# Signs each FILE in place, with SHA-256.
function(orlumen_sign)
  if(NOT sign_cert OR NOT sign_key)
    message(FATAL_ERROR "orlumen_sign needs a certificate and a key")
  endif()
  set(options -certs ${sign_cert} -key ${sign_key} -h sha256 -n ${sign_description})
  if(sign_password_file)
    list(APPEND options -readpass ${sign_password_file})
  endif()
  if(sign_timestamp_url)
    list(APPEND options -ts ${sign_timestamp_url})
  endif()
  foreach(file IN LISTS ARGN)
    set(signed ${file}.signed)
    file(REMOVE ${signed})
    execute_process(COMMAND ${sign_tool} sign ${options} -in ${file} -out ${signed}
                    OUTPUT_VARIABLE said ERROR_VARIABLE said RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      file(REMOVE ${signed})
      message(FATAL_ERROR "${sign_tool} could not sign ${file}:\n${said}")
    endif()
    file(RENAME ${signed} ${file})
  endforeach()
endfunction()

# cmake -P sign.cmake with -Dsign_tool=... -Dsign_cert=... -Dsign_key=... [-Dsign_password_file=...]
# -Dsign_description=... -Dsign_files=A;B: signs those files as the build does.
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  orlumen_sign(${sign_files})
endif()
