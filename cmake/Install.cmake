# `cmake --install`: the program, its desktop entry, the type of its project
# files, its icon in the hicolor theme and its AppStream metainfo, in the
# places desktops look for them.
include(GNUInstallDirs)

set(desktop_dir ${CMAKE_SOURCE_DIR}/resources/desktop)

install(TARGETS tagsmith RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${desktop_dir}/${TAGSMITH_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The project files' own type (*.tsp), which the desktop entry opens.
install(FILES ${desktop_dir}/${TAGSMITH_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
# Desktops read the type from the database built from the packages; a
# staged install (DESTDIR) leaves that to the package manager.
install(CODE "
  find_program(update_mime_database update-mime-database)
  if(update_mime_database AND \"\$ENV{DESTDIR}\" STREQUAL \"\")
    execute_process(COMMAND \${update_mime_database} \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/mime\"
                    OUTPUT_QUIET ERROR_QUIET)
  endif()")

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
