# Installation, uninstallation and the Debian packages.
#
#   cmake --install build [--prefix DIR]      jdesk and slbtool to bin/, the man
#                                             pages, the data files (data/), the
#                                             licence and changelog in share/doc
#   cmake --build build --target uninstall    removes what the installs put there
#   make package                              the packages jdesk and slbtool, from
#                                             a build for /usr (cmake/package.cmake)
#
# Each install adds what it wrote (files, and the directories it had to
# make) to an install record in the build directory; uninstall removes
# exactly that and nothing else. The record is kept elsewhere when the
# environment variable JDESK_INSTALL_RECORD names a file, so that an install
# into a scratch root stays apart from the real one. Installs made for a
# package are not recorded: the package manager removes those.
#
# Two components, one package each: jdesk (the program, its data and man
# page) and slbtool (the tool and its man page; it alone links the image
# library of its PNG pictures). Install rules without a component belong to
# jdesk (CMAKE_INSTALL_DEFAULT_COMPONENT_NAME, set before data/).

# What `jdesk --version` and `slbtool --version` report.
target_compile_definitions(jdesk PRIVATE JDESK_VERSION="${PROJECT_VERSION}")
if(TARGET slbtool_commands)
  target_compile_definitions(slbtool_commands PRIVATE JDESK_VERSION="${PROJECT_VERSION}")
endif()

# The project's contact, as the packages and their changelog name it.
set(JDESK_CONTACT "jdesk developers <jdesk@users.noreply.github.com>")

# Documentation as Debian installs it: man pages and the changelog
# compressed with gzip -9n (no name or time stamp, so that a rebuild gives
# the same bytes), and the licence as a machine-readable copyright file.
find_program(JDESK_GZIP gzip REQUIRED)
set(JDESK_DOC_BUILD "${CMAKE_BINARY_DIR}/doc")
set(JDESK_COMPRESSED_DOCS)
foreach(src man/jdesk.1 man/slbtool.1 cmake/debian/changelog)
  get_filename_component(name "${src}" NAME)
  add_custom_command(OUTPUT "${JDESK_DOC_BUILD}/${name}.gz"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/${src}" "${JDESK_DOC_BUILD}/${name}"
    COMMAND ${JDESK_GZIP} -9nf "${JDESK_DOC_BUILD}/${name}"
    DEPENDS "${CMAKE_SOURCE_DIR}/${src}"
    COMMENT "Compressing ${src}"
    VERBATIM)
  list(APPEND JDESK_COMPRESSED_DOCS "${JDESK_DOC_BUILD}/${name}.gz")
endforeach()
add_custom_target(jdesk_docs ALL DEPENDS ${JDESK_COMPRESSED_DOCS})

# The copyright file from LICENSE: its copyright line, and its text with each
# line indented and each empty line a lone '.'.
file(READ "${CMAKE_SOURCE_DIR}/LICENSE" JDESK_LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/LICENSE")
if(NOT JDESK_LICENSE MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(Permission .*[^\n])\n*$")
  message(FATAL_ERROR "LICENSE: no copyright line followed by the licence text")
endif()
set(JDESK_COPYRIGHT "${CMAKE_MATCH_1}")
string(REPLACE "\n\n" "\n.\n" JDESK_LICENSE_TEXT "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " JDESK_LICENSE_TEXT " ${JDESK_LICENSE_TEXT}")
configure_file(cmake/debian/copyright.in "${JDESK_DOC_BUILD}/copyright" @ONLY)

set(JDESK_INSTALL_RECORD "${CMAKE_BINARY_DIR}/install_record.txt")

# The data files are installed by data/, before these rules run; their
# directory is jdesk's own wherever it is.
if(JDESK_DATA_DIR STREQUAL "${CMAKE_INSTALL_FULL_DATADIR}/jdesk")
  set(JDESK_RECORD_DATA_DIR "${CMAKE_INSTALL_DATADIR}/jdesk")
else()
  set(JDESK_RECORD_DATA_DIR "${JDESK_DATA_DIR}")
endif()
set(JDESK_DOC_DIR "${CMAKE_INSTALL_DATAROOTDIR}/doc")
install(CODE "
  set(JDESK_RECORD_STEP begin)
  set(JDESK_RECORD_DEFAULT \"${JDESK_INSTALL_RECORD}\")
  set(JDESK_RECORD_DATA_DIR \"${JDESK_RECORD_DATA_DIR}\")
  set(JDESK_RECORD_DIRS \"${CMAKE_INSTALL_BINDIR};${CMAKE_INSTALL_MANDIR}/man1;${JDESK_DOC_DIR}/jdesk;${JDESK_DOC_DIR}/slbtool\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/install_record.cmake\")")

# A program with its man page, and its package's copy of the licence and
# the changelog. A stripped install (cpack, cmake --install --strip) also
# drops the compiler's notes, as Debian's dh_strip does.
function(jdesk_install_program target)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${target})
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>\"
        COMMAND_ERROR_IS_FATAL ANY)
    endif()" COMPONENT ${target})
  install(FILES "${JDESK_DOC_BUILD}/${target}.1.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${target})
  install(FILES "${JDESK_DOC_BUILD}/copyright" "${JDESK_DOC_BUILD}/changelog.gz"
    DESTINATION ${JDESK_DOC_DIR}/${target} COMPONENT ${target})
endfunction()
jdesk_install_program(jdesk)
if(TARGET slbtool)
  jdesk_install_program(slbtool)
endif()
# What lintian is told about jdesk's package (the reasons are in the file);
# nothing outside a package reads it.
install(CODE "
  if(JDESK_PACKAGING)
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides\" TYPE FILE
      RENAME jdesk FILES \"${CMAKE_CURRENT_LIST_DIR}/debian/jdesk.lintian-overrides\")
  endif()" COMPONENT jdesk)

install(CODE "
  set(JDESK_RECORD_STEP end)
  include(\"${CMAKE_CURRENT_LIST_DIR}/install_record.cmake\")")

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DRECORD=${JDESK_INSTALL_RECORD} -P ${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake
  COMMENT "Removing the installed jdesk files"
  VERBATIM)

# The packages. A package installs under /usr, and jdesk looks for its data
# in the directory compiled into it: cpack refuses a build for another
# prefix (cmake/cpack_project.cmake.in), which would name that one.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL jdesk slbtool)
set(CPACK_PACKAGE_NAME jdesk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${JDESK_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SOURCE jdesk)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_JDESK_PACKAGE_NAME jdesk)
set(CPACK_DEBIAN_JDESK_DESCRIPTION
  "full-screen reference guide to PC expansion cards and their jumpers
jdesk shows the layout drawings and jumper notes of PC expansion cards
(IDE and floppy multi I/O cards, serial cards, serial/parallel/game cards)
and the wiring of the cables that connect them, on an 80x25 text screen in
the terminal, with keyboard and mouse. It prints or exports a card screen
and finds IDE cards by the order of their connectors.")
set(CPACK_DEBIAN_SLBTOOL_PACKAGE_NAME slbtool)
set(CPACK_DEBIAN_SLBTOOL_PACKAGE_SUGGESTS jdesk)
set(CPACK_DEBIAN_SLBTOOL_DESCRIPTION
  "tool for the screen libraries of jdesk
slbtool lists, checks, extracts, adds, builds and compares the screens of
a jdesk screen library (JDESK.SLB), prints a screen as editable source,
and draws one as a PNG picture in the PC's font or in the terminal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Seen by the install rules while CPack stages the package (CMake 3.21 and
# later): such an install is not recorded for uninstall.
set(CPACK_CUSTOM_INSTALL_VARIABLES "JDESK_PACKAGING=ON")
configure_file(${CMAKE_CURRENT_LIST_DIR}/cpack_project.cmake.in "${CMAKE_BINARY_DIR}/CPackProject.cmake" @ONLY)
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_BINARY_DIR}/CPackProject.cmake")
include(CPack)
