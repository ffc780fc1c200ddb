# `cmake --install`: the program, its desktop entry, its icon in the hicolor
# theme and its AppStream metainfo, in the places desktops look for them.
include(GNUInstallDirs)

set(desktop_dir ${CMAKE_SOURCE_DIR}/resources/desktop)

install(TARGETS tagsmith RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${desktop_dir}/${TAGSMITH_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${desktop_dir}/${TAGSMITH_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${TAGSMITH_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${TAGSMITH_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The same PNGs are compiled in as the windows' icon (ProgramIcon in app/application.cpp).
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/images/appicon/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${TAGSMITH_APP_ID}.png)
endforeach()
install(FILES ${desktop_dir}/${TAGSMITH_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
