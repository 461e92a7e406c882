# Debian package of Tavelo: `cpack -G DEB` in the build folder. It packs what
# cmake/Install.cmake installs (include that first) under /usr.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${TAVELO_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "The Tavelo Project")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TAVELO_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${TAVELO_HOMEPAGE}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Installed programs carry no debugging sections; the build type keeps them in the build.
set(CPACK_STRIP_FILES ON)
# Folders the install step creates get 0755 whatever the umask of the one who packs.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The synopsis is the project's DESCRIPTION; this is the extended description (lines of at
# most 79 columns, since each gets a leading space).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Tavelo is a small desktop utility that renames and deletes the files of one
folder, many at a time or one at a time: it gives every file with one extension
another extension or deletes all of them, replaces a piece of text in the names
of every file that holds it, and renames or deletes one named file.

It never replaces an existing file when it renames, never touches a file
outside the current folder, and reports every step and every failure on its
status line.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TAVELO_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TAVELO_HOMEPAGE}")
# The libraries come from the linked shared objects (dpkg-shlibdeps); the window names these
# fonts, and without them its texts no longer fit their boxes.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core")
# Opening a file with its associated program goes through xdg-open; a Wayland session shows the
# window natively through Qt's Wayland platform (without it, through XWayland); on GNOME the
# window takes the desktop's colours, a dark theme's too, through Qt's GTK platform theme.
# Qt's own translations give a question box's Yes and No in the user's language; the CJK fonts
# show the Chinese translation.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-wayland, qt6-gtk-platformtheme, qt6-translations-l10n, fonts-noto-cjk, fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
