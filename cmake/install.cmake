# Installation, uninstallation and the Debian package.
#
#   cmake --install build [--prefix DIR]      jdesk and slbtool to bin/, the man
#                                             pages, the data files (data/)
#   cmake --build build --target uninstall    removes what the installs put there
#   cd build && cpack -G DEB                  jdesk_VERSION_ARCH.deb
#
# Each install adds what it wrote (files, and the directories it had to
# make) to an install record in the build directory; uninstall removes
# exactly that and nothing else. The record is kept elsewhere when the
# environment variable JDESK_INSTALL_RECORD names a file, so that an install
# into a scratch root stays apart from the real one. Installs made for a
# package are not recorded: the package manager removes those.

# What `jdesk --version` and `slbtool --version` report.
target_compile_definitions(jdesk PRIVATE JDESK_VERSION="${PROJECT_VERSION}")
if(TARGET slbtool_commands)
  target_compile_definitions(slbtool_commands PRIVATE JDESK_VERSION="${PROJECT_VERSION}")
endif()


set(JDESK_INSTALL_RECORD "${CMAKE_BINARY_DIR}/install_record.txt")

# The data files are installed by data/, before these rules run; their
# directory is jdesk's own wherever it is.
if(JDESK_DATA_DIR STREQUAL "${CMAKE_INSTALL_FULL_DATADIR}/jdesk")
  set(JDESK_RECORD_DATA_DIR "${CMAKE_INSTALL_DATADIR}/jdesk")
else()
  set(JDESK_RECORD_DATA_DIR "${JDESK_DATA_DIR}")
endif()
install(CODE "
  set(JDESK_RECORD_STEP begin)
  set(JDESK_RECORD_DEFAULT \"${JDESK_INSTALL_RECORD}\")
  set(JDESK_RECORD_DATA_DIR \"${JDESK_RECORD_DATA_DIR}\")
  set(JDESK_RECORD_DIRS \"${CMAKE_INSTALL_BINDIR};${CMAKE_INSTALL_MANDIR}/man1\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/install_record.cmake\")")

install(TARGETS jdesk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET slbtool)
  install(TARGETS slbtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES man/jdesk.1 man/slbtool.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(CODE "
  set(JDESK_RECORD_STEP end)
  include(\"${CMAKE_CURRENT_LIST_DIR}/install_record.cmake\")")

add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DRECORD=${JDESK_INSTALL_RECORD} -P ${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake
  COMMENT "Removing the installed jdesk files"
  VERBATIM)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME jdesk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "jdesk developers <jdesk@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen reference guide to PC expansion cards and their jumpers")
set(CPACK_PACKAGE_DESCRIPTION
  "jdesk shows the layout drawings and jumper notes of PC expansion cards
(IDE and floppy multi I/O cards, serial cards, serial/parallel/game cards)
and the wiring of the cables that connect them, on an 80x25 text screen in
the terminal, with keyboard and mouse. It prints or exports a card screen
and finds IDE cards by the order of their connectors.

slbtool lists, checks, builds, compares and draws its screen libraries.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Seen by the install rules while CPack stages the package (CMake 3.21 and
# later): such an install is not recorded for uninstall.
set(CPACK_CUSTOM_INSTALL_VARIABLES "JDESK_PACKAGING=ON")
include(CPack)
