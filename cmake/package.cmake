# The .deb from `cpack -G DEB`: the install of install.cmake under /usr, with
# what Debian asks of a binary package besides (the copyright file, the
# package's changelog, lintian's overrides). Its library dependencies come
# from dpkg-shlibdeps, which reads what the installed programs are linked
# against (libtinfo, libstdc++, ...).

set(QUIL_PACKAGE_RELEASE 1)
set(QUIL_PACKAGE_VERSION ${PROJECT_VERSION}-${QUIL_PACKAGE_RELEASE})

# Whoever builds the package for others names themselves here, as Debian's
# own tools take DEBFULLNAME and DEBEMAIL.
if(DEFINED ENV{DEBEMAIL} AND DEFINED ENV{DEBFULLNAME})
  set(quil_default_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(quil_default_maintainer "Quil maintainers <maintainers@quil.example>")
endif()
set(QUIL_PACKAGE_MAINTAINER "${quil_default_maintainer}"
    CACHE STRING "The .deb's maintainer, \"Name <address>\" (default from DEBFULLNAME and DEBEMAIL)")
if(NOT QUIL_PACKAGE_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+\\.[^<>@ ]+>$")
  message(FATAL_ERROR "QUIL_PACKAGE_MAINTAINER wants \"Name <user@host.domain>\", "
                      "not \"${QUIL_PACKAGE_MAINTAINER}\"")
endif()

# The package's changelog names the version it describes: a version raised
# in project() without a changelog entry would ship a package that says it
# is something else.
set(quil_changelog ${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in)
file(STRINGS ${quil_changelog} quil_changelog_top LIMIT_COUNT 1)
if(NOT quil_changelog_top MATCHES "^quil \\(${QUIL_PACKAGE_VERSION}\\) ")
  message(FATAL_ERROR "cmake/debian/changelog.in begins with \"${quil_changelog_top}\": "
                      "its first entry must be for ${QUIL_PACKAGE_VERSION}")
endif()

# Only the package gets these two (component debian, left out of a plain
# `cmake --install`): they speak of the .deb, not of the programs.
configure_file(${quil_changelog} ${PROJECT_BINARY_DIR}/debian/changelog.Debian @ONLY)
find_program(QUIL_GZIP gzip)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz
  COMMAND ${QUIL_GZIP} -9nkf ${PROJECT_BINARY_DIR}/debian/changelog.Debian
  DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.Debian
  COMMENT "The package's changelog"
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz)
install(FILES ${PROJECT_BINARY_DIR}/debian/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR}
        COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME quil COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quil)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${QUIL_PACKAGE_RELEASE})
set(CPACK_PACKAGE_VENDOR "Quil")
set(CPACK_PACKAGE_CONTACT "${QUIL_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUIL_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "text-mode office organizer: mailing list, calendar, calculator, letters")
set(CPACK_PACKAGE_DESCRIPTION
    "A mailing list of address records (enter, browse, search, sort, select\n"
    "and print from), a calendar with reminders, a printing calculator and a\n"
    "letter word processor, for a terminal of at least 80 x 25.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The launcher is a shell script; man is only needed to read the pages.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "man-db")
# One package of every component, the Debian-only files included.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL Unspecified debian)
include(CPack)
