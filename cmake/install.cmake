# Installing and packaging: `cmake --install` and the .deb from `cpack -G DEB`.
#
#   PREFIX/lib/quil/         the seven programs, together, since each starts
#                            the others from beside itself
#   PREFIX/bin/quil          the launcher: quil [FOLDER]
#   PREFIX/bin/quil-*        the command-line tools
#   PREFIX/share/quil/demo/  the demo data that a new folder starts with
#   PREFIX/share/man/man1/   the manual pages
#   PREFIX/share/doc/quil/examples/  vdirsyncer's configuration and the
#                            systemd user service and timer of the sync
#
# Included at the end of the top-level file, so that every program and tool
# target already exists.

set(QUIL_PROGRAMS QUIL11 QUIL9 QUIL4 QUIL5 QUIL8 QUIL10 QUIL15)
# Tools come and go with their folders (print/, data/); each is installed,
# with its manual page, when its target exists.
set(QUIL_TOOLS quil-print quil-data)
foreach(tool IN LISTS QUIL_TOOLS)
  string(REPLACE "quil-" "" folder ${tool})
  if(EXISTS ${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt AND NOT TARGET ${tool})
    message(WARNING "${folder}/ is there but builds no target ${tool}: it is not installed")
  endif()
endforeach()

set(QUIL_PROGRAM_DIR lib/quil)
set(QUIL_DEMO_DIR share/quil/demo)

install(TARGETS ${QUIL_PROGRAMS} RUNTIME DESTINATION ${QUIL_PROGRAM_DIR})
foreach(tool IN LISTS QUIL_TOOLS)
  if(TARGET ${tool})
    install(TARGETS ${tool} RUNTIME DESTINATION bin)
  endif()
endforeach()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/demo/ DESTINATION ${QUIL_DEMO_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/doc/examples/ DESTINATION share/doc/quil/examples)

# The launcher finds the programs and the demo data relative to itself, so
# one script serves every prefix, the package's /usr included.
file(RELATIVE_PATH QUIL_BIN_TO_PROGRAMS /prefix/bin /prefix/${QUIL_PROGRAM_DIR})
file(RELATIVE_PATH QUIL_BIN_TO_DEMO /prefix/bin /prefix/${QUIL_DEMO_DIR})
configure_file(${PROJECT_SOURCE_DIR}/scripts/quil.in ${PROJECT_BINARY_DIR}/launcher/quil @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                WORLD_EXECUTE)
install(PROGRAMS ${PROJECT_BINARY_DIR}/launcher/quil DESTINATION bin)

add_subdirectory(${PROJECT_SOURCE_DIR}/doc ${PROJECT_BINARY_DIR}/doc)

if(BUILD_TESTING)
  add_subdirectory(${PROJECT_SOURCE_DIR}/scripts/tests ${PROJECT_BINARY_DIR}/scripts/tests)
endif()

# The .deb. Its library dependencies come from dpkg-shlibdeps, which reads
# what the installed programs are linked against (libtinfo, libstdc++, ...).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quil)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quil")
set(CPACK_PACKAGE_CONTACT "Quil developers <quil@localhost>")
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
include(CPack)
