# Installing and packaging: `cmake --install` and the .deb from `cpack -G DEB`.
#
#   PREFIX/libexec/quil/     the seven programs, together, since each starts
#                            the others from beside itself; private
#                            executables, not meant for PATH
#   PREFIX/bin/quil          the launcher: quil [FOLDER]
#   PREFIX/bin/quil-*        the command-line tools
#   PREFIX/share/quil/demo/  the demo data that a new folder starts with
#   PREFIX/share/man/man1/   the manual pages
#   PREFIX/share/doc/quil/   the README and the copyright notice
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

include(GNUInstallDirs)
set(QUIL_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/quil)
set(QUIL_DEMO_DIR ${CMAKE_INSTALL_DATADIR}/quil/demo)
# Folders made on the way get the usual modes whatever the umask of the one
# who installs or packages.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                WORLD_READ WORLD_EXECUTE)

install(TARGETS ${QUIL_PROGRAMS} RUNTIME DESTINATION ${QUIL_PROGRAM_DIR})
foreach(tool IN LISTS QUIL_TOOLS)
  if(TARGET ${tool})
    install(TARGETS ${tool} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
# A stripped install (--strip, and so the .deb) also drops the compilers'
# version notes (.comment), which nothing reads, as Debian's own stripping
# does.
set(quil_installed_binaries)
foreach(target IN LISTS QUIL_PROGRAMS)
  list(APPEND quil_installed_binaries ${QUIL_PROGRAM_DIR}/${target})
endforeach()
foreach(tool IN LISTS QUIL_TOOLS)
  if(TARGET ${tool})
    list(APPEND quil_installed_binaries ${CMAKE_INSTALL_BINDIR}/${tool})
  endif()
endforeach()
install(
  CODE "if(CMAKE_INSTALL_DO_STRIP)
  foreach(binary IN ITEMS ${quil_installed_binaries})
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${binary}\" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/demo/ DESTINATION ${QUIL_DEMO_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/cmake/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/doc/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The launcher finds the programs and the demo data relative to itself, so
# one script serves every prefix, the package's /usr included.
file(RELATIVE_PATH QUIL_BIN_TO_PROGRAMS ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBEXECDIR}/quil)
file(RELATIVE_PATH QUIL_BIN_TO_DEMO ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/quil/demo)
configure_file(${PROJECT_SOURCE_DIR}/scripts/quil.in ${PROJECT_BINARY_DIR}/launcher/quil @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                                WORLD_EXECUTE)
install(PROGRAMS ${PROJECT_BINARY_DIR}/launcher/quil DESTINATION ${CMAKE_INSTALL_BINDIR})

add_subdirectory(${PROJECT_SOURCE_DIR}/doc ${PROJECT_BINARY_DIR}/doc)

if(BUILD_TESTING)
  add_subdirectory(${PROJECT_SOURCE_DIR}/scripts/tests ${PROJECT_BINARY_DIR}/scripts/tests)
endif()

include(${PROJECT_SOURCE_DIR}/cmake/package.cmake)
