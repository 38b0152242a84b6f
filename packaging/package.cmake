# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, made by CPack (scripts/package.sh): the program, its
# browser module, desktop entry, icons, metainfo, manual page, copyright and
# change log. Run-time dependencies come from the binaries (dpkg-shlibdeps);
# those of the browser module, Qt WebEngine, are only recommended.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME grx)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The GRX developers <grx@users.noreply.github.com>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "e-fed manager that writes wrestling match reports")
set(CPACK_PACKAGE_DESCRIPTION "GRX runs an e-fed, a wrestling federation played out in written match
reports. It keeps the federation's records (wrestlers, referees,
announcers, commentators, arenas, titles, gimmicks, move lists and career
players) as small plain-text files in an e-fed folder, and writes match
write-ups from canned scripts with the chosen names put in and a random
rating.

The web browser window needs Qt WebEngine, which is recommended; without
it the program runs and says that the browser is missing.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The layouts ask for Arial, whose metrics Liberation Sans shares.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation | fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Work out Recommends from the browser module and keep it out of Depends.
configure_file(${CMAKE_CURRENT_LIST_DIR}/cpack-project.cmake.in ${CMAKE_BINARY_DIR}/cpack-project.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/cpack-project.cmake)
include(CPack)
