# -DQUIL_DPKG_BUILDFLAGS=ON: the compiler and linker flags of a Debian
# package build, from dpkg-buildflags, with every hardening feature
# (fortified functions, stack protector, read-only relocations bound at
# start, position-independent executables). dpkg-buildflags also maps the
# folder it runs in to "." (-ffile-prefix-map), so it runs in the source
# folder: the programs then hold no absolute source path and build the same
# in any checkout. The build folder is mapped too, since its name reaches
# the debugging information and through it the build ID that stays in the
# stripped programs. Its flags choose the optimisation themselves, so the
# build type is None unless one is given. They leave out -g: the package is
# stripped and no package of debugging symbols is made, so the debugging
# information (a third of the compile time) would be thrown away unread.

option(QUIL_DPKG_BUILDFLAGS "Take the compiler and linker flags from dpkg-buildflags (hardened, reproducible)" OFF)
if(NOT QUIL_DPKG_BUILDFLAGS)
  return()
endif()

find_program(QUIL_DPKG_BUILDFLAGS_PROGRAM dpkg-buildflags)
if(NOT QUIL_DPKG_BUILDFLAGS_PROGRAM)
  message(FATAL_ERROR "QUIL_DPKG_BUILDFLAGS needs dpkg-buildflags (scripts/install-deps package installs it)")
endif()

function(quil_dpkg_buildflag name result)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g
            ${QUIL_DPKG_BUILDFLAGS_PROGRAM} --get ${name}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  set(${result} ${flags} PARENT_SCOPE)
endfunction()

quil_dpkg_buildflag(CPPFLAGS quil_cppflags)
quil_dpkg_buildflag(CXXFLAGS quil_cxxflags)
quil_dpkg_buildflag(LDFLAGS quil_ldflags)
add_compile_options(${quil_cppflags} ${quil_cxxflags} -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
add_link_options(${quil_ldflags})
message(STATUS "dpkg-buildflags: ${quil_cppflags} ${quil_cxxflags}; linking with ${quil_ldflags}")
