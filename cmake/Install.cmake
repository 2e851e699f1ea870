# Install rules: the program, its driver, the data-file writer, the desktop
# launcher, the icon and the example data files, in the places freedesktop desktops look for them.
include(GNUInstallDirs)

install(TARGETS tarnell tarnell-drive tarnell-gen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${PROJECT_SOURCE_DIR}/share/tarnell.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# The PNGs are rendered from the SVG and kept in the tree, so installing needs
# no image tools.
set(TARNELL_ICON_SIZES 16 32 48 64 128 256)
foreach(size ${TARNELL_ICON_SIZES})
  install(FILES ${PROJECT_SOURCE_DIR}/share/icons/tarnell-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME tarnell.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/share/icons/tarnell.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The install check fails when an example in the tree is missing here.
set(TARNELL_EXAMPLE_FILES README.md damped.dat noise.dat polynomials.dat)
list(TRANSFORM TARNELL_EXAMPLE_FILES PREPEND ${PROJECT_SOURCE_DIR}/examples/)
install(FILES ${TARNELL_EXAMPLE_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/tarnell/examples)
