# Installation, uninstallation and the Debian package.

install(TARGETS jdesk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET slbtool)
  install(TARGETS slbtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(FILES man/jdesk.1 man/slbtool.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# `cmake --build build --target uninstall` removes what the last install put
# in place, then the data directory if it is left empty.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -DDATA_DIR=$ENV{DESTDIR}${JDESK_DATA_DIR}
          -P ${CMAKE_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Removing the installed jdesk files")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME jdesk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "jdesk developers <jdesk@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen reference guide to PC expansion cards and their jumpers")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
