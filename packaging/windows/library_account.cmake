cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/debian_source.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/licences.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/wrapped.cmake)

# The Debian release a source package came from, as fetch-sources wrote it beside them (the
# caller has included SOURCES/versions.cmake, as zip_sources.cmake does).
function(release_of source out)
  set(release "Debian 12 (bookworm)")
  if(debian_release_${source} STREQUAL "trixie")
    set(release "Debian 13 (trixie)")
  endif()
  set(${out} "${release}" PARENT_SCOPE)
endfunction()

# A library built here from a Debian source package into the library prefix PREFIX, shipped as
# the zip's files PLACES: its licences and patches go into LICENCES/<name>/ (the staged zip's
# licenses/, DESTDIR included; name: qt, curl, libxml2, as the prefix and the patch files are
# named), its source package, patches and recorded options into TREE (the sources archive's
# folder), and OUT is its paragraph of SOURCES.txt.
#
# The prefix's stamp names the source package and version, and holds the build's options and
# the digest of the patches it was built with. SOURCES names the folder of the fetched source
# packages, SCRATCH a folder to unpack in.
function(account_for_library prefix places out)
  get_filename_component(name ${prefix} NAME)
  get_filename_component(cache ${prefix} DIRECTORY)
  string(REGEX REPLACE "-[0-9][^-]*$" "" name ${name})
  set(into ${LICENCES}/${name})
  set(patches_into ${TREE}/patches/${name})

  file(READ ${prefix}/.orlumen-stamp stamp)
  string(REPLACE ";" "\\;" lines "${stamp}")
  string(REPLACE "\n" ";" lines "${lines}")
  list(POP_FRONT lines head)
  if(NOT head MATCHES "^([a-z0-9.+-]+) ([^ ]+)$")
    message(FATAL_ERROR "${prefix}/.orlumen-stamp does not start with a source package and version")
  endif()
  set(source ${CMAKE_MATCH_1})
  set(version ${CMAKE_MATCH_2})
  if(NOT DEFINED zip_licence_files_${source})
    message(FATAL_ERROR "licences.cmake names no licence files for ${source}")
  endif()
  set(digest)
  set(options)
  set(compiler)
  set(headers_package)
  foreach(line IN LISTS lines)
    if(line MATCHES "^(patches |-DORLUMEN_PATCHES=)([0-9a-f]+)$")
      set(digest ${CMAKE_MATCH_2})
    elseif(line MATCHES "^compiler ([^ ]+) ?(.*)$")
      set(compiler "  Compiled with MinGW-w64 GCC ${CMAKE_MATCH_1} (Debian's gcc-mingw-w64-x86-64-posix ${CMAKE_MATCH_2}), through build/mingw-w64.cmake")
    elseif(line MATCHES "^headers ([a-z0-9.+-]+) ([^ ]+) (.+)$")
      # Headers of a Debian binary package, found before the compiler's own.
      set(headers_package ${CMAKE_MATCH_1})
      set(headers_version ${CMAKE_MATCH_2})
      string(REPLACE " " ";" headers_names "${CMAKE_MATCH_3}")
    elseif(line MATCHES "^(script|toolchain) [0-9a-f]+$")
      # Digests of the library's build definition and the toolchain file, which only decide
      # when the cache builds again; the files themselves are in the archive.
    elseif(NOT line STREQUAL "")
      string(REPLACE "${prefix}" "<prefix>" line "${line}")
      string(REPLACE "${cache}" "<cache>" line "${line}")
      list(APPEND options "${line}")
    endif()
  endforeach()
  # The options as the stamp holds them, without the paths of the builder's prefix and cache.
  string(REPLACE "${prefix}" "<prefix>" recorded "${stamp}")
  string(REPLACE "${cache}" "<cache>" recorded "${recorded}")
  file(WRITE ${TREE}/build/${name}.options "${recorded}\n")

  string(REGEX REPLACE "^[0-9]+:" "" file_version ${version})
  set(dsc ${SOURCES}/${source}_${file_version}.dsc)
  if(NOT EXISTS ${dsc})
    message(FATAL_ERROR "no ${dsc}: ORLUMEN_WINDOWS_SOURCES names the folder that scripts/windows "
                        "fetches the Debian source packages into")
  endif()
  debian_source_files(${dsc} files orig debian)
  foreach(file IN LISTS files ITEMS ${source}_${file_version}.dsc)
    file(CREATE_LINK ${SOURCES}/${file} ${TREE}/debian/${file} SYMBOLIC)
  endforeach()
  set(unpacked ${SCRATCH}/${name}-debian)
  file(ARCHIVE_EXTRACT INPUT ${debian} DESTINATION ${unpacked})

  # Debian's patches, as dpkg-source applies them.
  debian_patch_series(${unpacked}/debian applied)

  # This build's own patches: the files whose digest the stamp holds, or the library in the
  # prefix was built from others and this account would be wrong.
  file(GLOB own ${PATCHES}/${name}-*.patch)
  list(SORT own)
  set(joined "")
  set(own_names)
  foreach(patch IN LISTS own)
    file(READ ${patch} text)
    string(APPEND joined "${text}")
    get_filename_component(patch_name ${patch} NAME)
    list(APPEND own_names ${patch_name})
    file(COPY ${patch} DESTINATION ${into}
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    file(MAKE_DIRECTORY ${patches_into})
    file(CREATE_LINK ${patch} ${patches_into}/${patch_name} SYMBOLIC)
  endforeach()
  string(SHA256 own_digest "${joined}")
  string(SUBSTRING ${own_digest} 0 16 own_digest)
  if((digest AND NOT digest STREQUAL own_digest) OR (NOT digest AND own))
    message(FATAL_ERROR "${prefix} was built with other patches than ${PATCHES}/${name}-*.patch: "
                        "scripts/windows builds it again")
  endif()

  # The upstream licences, without the tarball's top folder, and Debian's copyright file.
  set(extracted ${SCRATCH}/${name}-licences)
  file(ARCHIVE_EXTRACT INPUT ${orig} DESTINATION ${extracted}
       PATTERNS ${zip_licence_files_${source}})
  file(GLOB top LIST_DIRECTORIES true ${extracted}/*)
  list(LENGTH top tops)
  if(NOT tops EQUAL 1)
    message(FATAL_ERROR "${orig} does not hold one folder")
  endif()
  file(COPY ${top}/ DESTINATION ${into}
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  add_debian_copyright(${unpacked}/debian/copyright ${into} debian-copyright.txt)

  list(SORT places)
  list(JOIN places ", " places)
  list(LENGTH applied count)
  wrapped(applied "  Debian's patches applied (${count}): " ", " ${applied})
  set(own_text "  This build's patches: none")
  if(own_names)
    wrapped(own_text "  This build's patches, applied after Debian's (in ${name}/): " ", "
            ${own_names})
  endif()
  wrapped(options "  Configured with: " " " ${options})
  release_of(${source} release)
  if(headers_package)
    # Headers taken unchanged from a Debian binary package: named with the source package Debian
    # built it from, as the DLLs of Debian's own builds are, and its copyright file beside the
    # library's own.
    set(deb ${SOURCES}/${debian_deb_${headers_package}})
    if(NOT debian_deb_${headers_package} OR NOT EXISTS ${deb})
      message(FATAL_ERROR "${SOURCES} holds no ${headers_package} package: scripts/windows "
                          "fetches it")
    endif()
    set(headers_unpacked ${SCRATCH}/${name}-${headers_package})
    execute_process(COMMAND dpkg-deb -x ${deb} ${headers_unpacked} RESULT_VARIABLE unpacked_rc)
    if(NOT unpacked_rc EQUAL 0)
      message(FATAL_ERROR "dpkg-deb cannot unpack ${deb}")
    endif()
    add_debian_copyright(${headers_unpacked}/usr/share/doc/${headers_package}/copyright ${into}
                         ${headers_package}-copyright.txt)
    release_of(${headers_package} headers_release)
    wrapped(headers_text "    in place of the compiler's own: " ", " ${headers_names})
    string(APPEND compiler "
  Compiled with headers of the ${headers_release} binary package ${headers_package} ${headers_version}
    (Debian's build of its source package ${debian_source_of_${headers_package}}), unchanged,
${headers_text}
    (their copyright: ${name}/${headers_package}-copyright.txt)")
  endif()
  set(text "
${places}
  Built from the ${release} source package ${source} ${version}
${applied}
${own_text}
${options}
${compiler}
  Licences: ${name}/
")
  if(DEFINED zip_licence_note_${source})
    string(APPEND text "${zip_licence_note_${source}}\n")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
