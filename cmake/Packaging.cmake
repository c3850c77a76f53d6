# The Debian package: `cpack -G DEB` in the build folder makes
# hygrel_1.5.0_amd64.deb of everything the project installs (the program, the
# command-line tool, the library with its headers, CMake and pkg-config files,
# the Python package, the desktop entry, the icon and the AppStream file),
# installed under /usr.
set(CPACK_PACKAGE_NAME hygrel)
set(CPACK_PACKAGE_VERSION 1.5.0)
set(CPACK_PACKAGE_VENDOR Tessmark)
set(CPACK_PACKAGE_CONTACT "Tessmark <hygrel@tessmark.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "psychrometric calculator and moist-air property library")
set(CPACK_PACKAGE_DESCRIPTION
"Hygrel computes every property of moist air at standard pressure (dry bulb,
relative and absolute humidity, enthalpy, wet bulb, specific volume and dew
point) from any two of them, in a one-window desktop calculator in Japanese
or English. The package also holds its engine library libvapcore.so.1 with C
and C++ headers, CMake and pkg-config files, the command-line tool vapcore and
the Python package vapcore.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.tessmark.example/)
# The libraries the program and the engine link against, found by
# dpkg-shlibdeps; Python is only needed for the Python package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "python3")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3-numpy")

include(CPack)
