# Installed like a desktop game: the program and its shared library, the
# content, a desktop entry and an icon under the prefix; `cpack -G DEB` in a
# build folder makes a Debian package of the same files. The installed program
# finds its content beside itself (../share/sandtown/content), so the prefix
# can be moved; the player's files stay in the XDG data and config folders.
include(GNUInstallDirs)
set(SANDTOWN_INSTALLED_CONTENT ${CMAKE_INSTALL_DATADIR}/sandtown/content)
target_compile_definitions(engine_content PRIVATE SANDTOWN_INSTALLED_CONTENT="${SANDTOWN_INSTALLED_CONTENT}")

# The modules' library is the game's own: it lives in a folder of its own, off
# the system's search path, and the program finds it from where it is.
set_target_properties(sandtown PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}/sandtown")
install(TARGETS sandtown RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS sandtown_modules LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/sandtown NAMELINK_SKIP)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${SANDTOWN_INSTALLED_CONTENT}
  PATTERN "README.md" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/apps/sandtown/desktop/sandtown.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/apps/sandtown/desktop/sandtown.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME sandtown)
set(CPACK_PACKAGE_VENDOR "The Sandtown team")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A first-person open-world sandbox game about a small town")
set(CPACK_PACKAGE_CONTACT "The Sandtown team <sandtown@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries come from dpkg-shlibdeps; the font and the GL driver are read at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
