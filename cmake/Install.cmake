# Install rules: the program, its driver, the desktop launcher, the icon and the
# example data files, in the places freedesktop desktops look for them.
include(GNUInstallDirs)

install(TARGETS tarnell tarnell-drive RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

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

# Globbed at configure time; CONFIGURE_DEPENDS re-runs cmake when an example is
# added or removed.
file(GLOB TARNELL_EXAMPLE_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/examples/*.dat)
if(EXISTS ${PROJECT_SOURCE_DIR}/examples/README.md)
  list(APPEND TARNELL_EXAMPLE_FILES ${PROJECT_SOURCE_DIR}/examples/README.md)
endif()
if(TARNELL_EXAMPLE_FILES)
  install(FILES ${TARNELL_EXAMPLE_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/tarnell/examples)
endif()
