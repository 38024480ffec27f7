# `cpack` in the build folder makes overprint_<version>_amd64.deb from the install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME overprint)
set(CPACK_PACKAGE_VENDOR "The Overprint developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Print data onto pre-printed paper forms")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Overprint prints field values into the boxes of paper forms that are already printed:\n"
    "delivery notes, cheques, customs declarations, certificates. Each kind of form is\n"
    "described once as a template with a scan of the blank form and up to 100 fields.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://overprint.example.org/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Overprint developers <overprint@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs and their modules link come from dpkg-shlibdeps. What is loaded at
# run time by name, and the files read, it cannot see: libcups, which the program loads when it
# first prints, Qt's plugins (the SQLite driver, the TIFF and WebP decoders for scans, the X11
# platform), Qt's own German texts, a font to draw with, the command icons, and the desktop's
# tools that register the file types and the menu entry.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libcups2, libqt6sql6-sqlite, qt6-image-formats-plugins, qt6-qpa-plugins, qt6-translations-l10n, fonts-dejavu-core, adwaita-icon-theme, hicolor-icon-theme, shared-mime-info, desktop-file-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, fonts-urw-base35, xdg-utils")

include(CPack)
