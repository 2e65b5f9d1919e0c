# The Debian package of the program (./dev package): everything the install
# step lays out, under /usr, with the files Debian asks of every package (a
# copyright file, a compressed changelog and manual page). Built with CPack's
# DEB generator; the dependencies on libraries come from dpkg-shlibdeps.

set(ANALEMMA_MAINTAINER
    "Seed c2685569 maintainers <maintainers@users.noreply.c-seed-c2685569.example>"
    CACHE STRING "Maintainer field of the Debian package: Name <address>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME analemma)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "teaching program about the equation of time and the analemma")
# The long description (the DEB generator puts the summary above it) is read
# here: CPack's own reading of CPACK_PACKAGE_DESCRIPTION_FILE escapes
# apostrophes for XML.
file(READ ${CMAKE_SOURCE_DIR}/data/deb/description.txt CPACK_DEBIAN_PACKAGE_DESCRIPTION)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # analemma_<version>_<architecture>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ANALEMMA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The texts on the screen are drawn in Liberation fonts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")

# Completes the staged tree once CPack has installed into it; it needs to
# know where the sources of the Debian files are.
set(CPACK_ANALEMMA_DEB_DATA ${CMAKE_SOURCE_DIR}/data/deb)
set(CPACK_ANALEMMA_BINDIR ${CMAKE_INSTALL_BINDIR})
set(CPACK_ANALEMMA_MANDIR ${CMAKE_INSTALL_MANDIR})
set(CPACK_ANALEMMA_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/analemma)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/package_stage.cmake)

include(CPack)
