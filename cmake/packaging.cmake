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
# Who holds the rights and on what terms, as the About boxes and the package's copyright file state them.
# No licence has been granted, so none is named: the owners choose one here.
set(TYX_COPYRIGHT "Copyright 2026 The Tyx Printing System developers"
    CACHE STRING "The copyright line of the About boxes and of the package's copyright file")
set(TYX_LICENSE "All rights reserved."
    CACHE STRING "The licence line of the About boxes and of the package's copyright file")
# As C string literals: a quote or backslash in them is escaped.
foreach(setting TYX_COPYRIGHT TYX_LICENSE)
    string(REPLACE "\\" "\\\\" literal "${${setting}}")
    string(REPLACE "\"" "\\\"" literal "${literal}")
    target_compile_definitions(tyx_ui PUBLIC ${setting}="${literal}")
endforeach()
# The machine-readable copyright file Debian's policy asks of every package. Everything the package
# ships is the project's own (the fonts are a dependency, not a part), so one Files stanza covers it; its
# licence has no short name of the format's list, so it is "other" with the licence line as its text.
configure_file(${PROJECT_SOURCE_DIR}/data/copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR}
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
include(CPack)
