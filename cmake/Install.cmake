# Installing like a desktop program, and the Debian package made from that.
# The layout is fixed (bin/ beside share/) because the program finds the
# installed Words.mdb at ../share/vellumark from its own folder.

set(vm_dist ${PROJECT_SOURCE_DIR}/dist)
set(vm_app_id org.vellumark.Vellumark)

install(TARGETS vellumark-cli RUNTIME DESTINATION bin)
if(TARGET vellumark)
    install(TARGETS vellumark RUNTIME DESTINATION bin)
    install(FILES ${vm_dist}/${vm_app_id}.desktop DESTINATION share/applications)
    configure_file(${vm_dist}/${vm_app_id}.metainfo.xml ${CMAKE_BINARY_DIR}/dist/${vm_app_id}.metainfo.xml @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/dist/${vm_app_id}.metainfo.xml DESTINATION share/metainfo)
    install(FILES ${PROJECT_SOURCE_DIR}/src/windows/icons/program.svg DESTINATION share/icons/hicolor/scalable/apps
            RENAME ${vm_app_id}.svg)
    configure_file(${vm_dist}/vellumark.1 ${CMAKE_BINARY_DIR}/dist/vellumark.1 @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/dist/vellumark.1 DESTINATION share/man/man1)
endif()
configure_file(${vm_dist}/vellumark-cli.1 ${CMAKE_BINARY_DIR}/dist/vellumark-cli.1 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/dist/vellumark-cli.1 DESTINATION share/man/man1)
# Whatever database the build generated; installing fails loudly without one.
install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Words.mdb DESTINATION share/vellumark)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vellumark)
set(CPACK_PACKAGE_VENDOR "Team Corvantis")
set(CPACK_PACKAGE_CONTACT "Team Corvantis <support@vellumark.example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rewrite an article into many variants with synonyms")
set(CPACK_PACKAGE_DESCRIPTION
    "Vellumark rewrites an article into many variants by putting synonyms in place of its words. "
    "It comes with a synonym database and a command-line tool, vellumark-cli.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://vellumark.example.com)
# Libraries come from the binaries; the Qt plugins the program loads at run
# time (the SQLite driver, the SVG icons) do not, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(VELLUMARK_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6svg6" CACHE STRING
    "Run-time packages of the .deb beyond the libraries the binaries link")
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${VELLUMARK_PACKAGE_DEPENDS}")
# The article font is Arial; Liberation Sans has its metrics.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation")
include(CPack)
