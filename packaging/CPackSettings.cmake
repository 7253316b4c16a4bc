# The Debian package, built with `cpack -G DEB` from the install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vistrel)
set(CPACK_PACKAGE_VENDOR "The Vistrel developers")
set(CPACK_PACKAGE_CONTACT "The Vistrel developers <vistrel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive viewer of a two-dimensional camera")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Vistrel opens one window and draws a fixed scene of two coloured triangles\n"
    "through a two-dimensional camera. The arrow keys pan the camera, Home and\n"
    "End zoom it, Page Up and Page Down turn it, and Escape closes the viewer.\n"
    "It draws with OpenGL's fixed-function pipeline and needs an X display.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
