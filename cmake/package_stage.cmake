# Run by CPack between staging the install and building the .deb: strips the
# program, adds the copyright file and the changelog Debian asks for, and
# compresses the manual page and the changelog, each as Debian's own tools
# do it (strip as dh_strip; gzip -9n: no name or time stamp inside, so the
# same sources give the same package).

set(stage "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
set(docdir "${stage}/${CPACK_ANALEMMA_DOCDIR}")

function(gzip_in_place file)
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${file} failed")
  endif()
endfunction()

# A package of a version that its changelog does not describe would tell the
# administrator nothing about what changed.
file(STRINGS "${CPACK_ANALEMMA_DEB_DATA}/changelog" top LIMIT_COUNT 1)
if(NOT top MATCHES "^analemma \\(([^)]+)\\)")
  message(FATAL_ERROR "data/deb/changelog does not start with an entry of analemma")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL CPACK_PACKAGE_VERSION)
  message(FATAL_ERROR "data/deb/changelog starts with version ${CMAKE_MATCH_1}, "
                      "the project's version is ${CPACK_PACKAGE_VERSION}: "
                      "add an entry for it")
endif()

file(COPY "${CPACK_ANALEMMA_DEB_DATA}/copyright" "${CPACK_ANALEMMA_DEB_DATA}/changelog"
     DESTINATION "${docdir}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
gzip_in_place("${docdir}/changelog")

file(GLOB pages "${stage}/${CPACK_ANALEMMA_MANDIR}/man*/*.[1-9]")
foreach(page IN LISTS pages)
  gzip_in_place("${page}")
endforeach()

# The sections that only name the compiler go too.
execute_process(COMMAND strip --remove-section=.comment --remove-section=.note
                        "${stage}/${CPACK_ANALEMMA_BINDIR}/analemma"
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "strip ${stage}/${CPACK_ANALEMMA_BINDIR}/analemma failed")
endif()
