# The Debian package (scripts/package builds it): the installed tree under /usr, stripped, with
# the library dependencies read from the programs by dpkg-shlibdeps. What the programs load at run
# time without linking it is named here: OpenGL through libepoxy, and the fonts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvu-pyramid)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D Russian billiards: free pyramid")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(KORVU_PACKAGE_MAINTAINER "Korvu Pyramid developers <korvu-pyramid@localhost>"
    CACHE STRING "Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT ${KORVU_PACKAGE_MAINTAINER})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# CPack puts the summary first and indents these lines itself; an empty line starts a paragraph.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A full-size table with sixteen balls, tight pockets and a physics engine of
its own. Any ball may be the cue ball, every potted ball scores and the first
to 8 points wins. Play a match against the computer at four difficulties on a
10-foot or 12-foot table, quest levels, a tutorial and free training.

korvu-sim, the headless simulator of the game's physics, is included.")
include(CPack)
