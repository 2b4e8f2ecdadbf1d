# Install step of the Windows packages (the last one): the installer's list of its files, from
# the tree laid out for it, in name order whatever order the file system lists them in. Writes
# ${installer_files}, the File commands that install every file under $INSTDIR, and
# ${installer_removal}, the Delete and RMDir commands that take each of them away again (folders
# after what they hold), which the installer's script includes (NSIS.template.in). The staged
# paths are only where makensis reads the files: an installer keeps no path of the build.
cmake_policy(VERSION 3.25)

set(staged "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${staged} ${staged}/*)
file(GLOB_RECURSE folders LIST_DIRECTORIES true RELATIVE ${staged} ${staged}/*)
list(REMOVE_ITEM folders ${files})
list(SORT files)
list(SORT folders)
if(NOT files)
  message(FATAL_ERROR "nothing is laid out in ${staged} for the installer")
endif()

# A name as an NSIS string: Windows' separators, and $ written as NSIS reads it.
function(nsis_name path out)
  string(REPLACE "$" "$$" path "${path}")
  string(REPLACE "/" "\\" path "${path}")
  if(path MATCHES "\"")
    message(FATAL_ERROR "the installer cannot name ${path}, which holds a quote")
  endif()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

set(install_text "")
set(current "-")
foreach(file IN LISTS files)
  get_filename_component(folder "${file}" DIRECTORY)
  if(NOT folder STREQUAL current)
    set(current "${folder}")
    set(into "$INSTDIR")
    if(folder)
      nsis_name("${folder}" name)
      set(into "$INSTDIR\\${name}")
    endif()
    string(APPEND install_text "SetOutPath \"${into}\"\n")
  endif()
  string(APPEND install_text "File \"${staged}/${file}\"\n")
endforeach()
string(APPEND install_text "SetOutPath \"$INSTDIR\"\n")

set(removal_text "")
foreach(file IN LISTS files)
  nsis_name("${file}" name)
  string(APPEND removal_text "Delete \"$INSTDIR\\${name}\"\n")
endforeach()
# Reverse name order puts every folder after the folders inside it.
list(REVERSE folders)
foreach(folder IN LISTS folders)
  nsis_name("${folder}" name)
  string(APPEND removal_text "RMDir \"$INSTDIR\\${name}\"\n")
endforeach()

file(WRITE ${installer_files} "${install_text}")
file(WRITE ${installer_removal} "${removal_text}")
