# Install rules of the program's desktop integration: the icon at both sizes
# and the desktop entry, where the freedesktop conventions look for them.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/hygrel.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        COMPONENT hygrel)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/hygrel-32.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps
        RENAME hygrel.png
        COMPONENT hygrel)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/hygrel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT hygrel)
# The AppStream metainfo file, named after its component id.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/example.tessmark.Hygrel.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT hygrel)
# The program's manual page.
install(FILES ${PROJECT_SOURCE_DIR}/docs/hygrel.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT hygrel)
