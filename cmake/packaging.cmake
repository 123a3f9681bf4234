# The Debian package made by scripts/package (cpack -G DEB): everything `cmake --install` puts under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tyx)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Report viewer, printer and print server")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Shows business reports page by page, prints them on CUPS printers, converts text listings and data\n"
    "files into reports, and runs unattended as a print server collecting reports from a queue folder,\n"
    "from peer consoles over TCP and from an FTP server.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Whoever publishes the package names themselves here (-DTYX_PACKAGE_MAINTAINER="Name <address>").
set(TYX_PACKAGE_MAINTAINER "Tyx Printing System team <tyx@tyx.example.org>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TYX_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libraries the programs link are found by dpkg-shlibdeps; these are what they load or start.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, xdg-utils, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client")
include(CPack)
