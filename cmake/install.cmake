# Installation as a desktop program: the executable, its title file, and the
# files through which a desktop finds it (menu entry, icon, software centre
# description, manual page).
include(GNUInstallDirs)

# One application id for the desktop entry, the icon and the metainfo.
set(ANALEMMA_APP_ID org.analemma.Analemma)

# The program looks for its installed title file in ../share/analemma beside
# the folder it runs from; other layouts would leave the menu-started program
# without its title screen.
if(NOT CMAKE_INSTALL_BINDIR STREQUAL "bin" OR NOT CMAKE_INSTALL_DATADIR STREQUAL "share")
  message(WARNING "analemma finds its installed title file only with the "
                  "install folders bin and share (here: ${CMAKE_INSTALL_BINDIR} "
                  "and ${CMAKE_INSTALL_DATADIR})")
endif()

if(TARGET analemma)
  install(TARGETS analemma RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# The title files: German, and one for each further language.
install(FILES ${CMAKE_SOURCE_DIR}/data/analemma.txt ${CMAKE_SOURCE_DIR}/data/analemma.en.txt
        DESTINATION ${CMAKE_INSTALL_DATADIR}/analemma)

install(FILES ${CMAKE_SOURCE_DIR}/data/${ANALEMMA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/${ANALEMMA_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The metainfo's release and the manual page's footer carry the project's
# version.
configure_file(${CMAKE_SOURCE_DIR}/data/${ANALEMMA_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/data/${ANALEMMA_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/analemma.1.in
               ${CMAKE_BINARY_DIR}/data/analemma.1 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/analemma.de.1.in
               ${CMAKE_BINARY_DIR}/data/analemma.de.1 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/data/${ANALEMMA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/data/analemma.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The German manual page, where man finds it for a German locale.
install(FILES ${CMAKE_BINARY_DIR}/data/analemma.de.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/de/man1 RENAME analemma.1)
