# What `cmake --install` lays out, in the XDG places, and the Debian package CPack makes of it.
include(GNUInstallDirs)

install(TARGETS escape RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The binary looks for its content in ../share/escape beside itself.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/escape
  PATTERN "icons" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/escape.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${ESCAPE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
foreach(size 16 32 48 64 128 256)
  set(icon ${PROJECT_SOURCE_DIR}/content/icons/escape-${size}.png)
  if(EXISTS ${icon})
    install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME escape.png)
  endif()
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME escape)
set(CPACK_PACKAGE_VENDOR "the escape developers")
set(CPACK_PACKAGE_CONTACT "escape developers <escape@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person escape game in an abandoned hospital")
set(CPACK_PACKAGE_INSTALL_DIRECTORY escape)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries linked at build time come from dpkg-shlibdeps; what is opened at run time is named here:
# the GL and EGL loaders with the software drivers, the font the interface draws with, and the URL opener.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgl1-mesa-dri, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A first-person escape game in an abandoned hospital and its chapel.\n Twenty levels of wards, corridors, the morgue, the chapel and its crypt,\n watched by nuns and nurses, and a second mode.")
include(CPack)
