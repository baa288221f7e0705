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
endif()
configure_file(${vm_dist}/vellumark-cli.1 ${CMAKE_BINARY_DIR}/dist/vellumark-cli.1 @ONLY)
# Whatever database the build generated; installing fails loudly without one.
install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Words.mdb DESTINATION share/vellumark)

# The project has no public home page or mail address yet. The package's
# maintainer is a cache variable for whoever distributes it; the default is
# under ".invalid", a name reserved never to resolve, so no mail can reach a
# stranger's domain.
set(VELLUMARK_PACKAGE_MAINTAINER "Team Corvantis <packages@vellumark.invalid>" CACHE STRING
    "Maintainer of the .deb: name <address>")
string(REGEX REPLACE "^.*<(.*)>$" "\\1" VELLUMARK_MAINTAINER_ADDRESS "${VELLUMARK_PACKAGE_MAINTAINER}")

# Debian keeps man pages and the changelog compressed (gzip -n: no time stamp,
# so two builds give the same package), and the copyright beside them.
set(vm_doc_dir share/doc/vellumark)
configure_file(${vm_dist}/changelog.in ${CMAKE_BINARY_DIR}/dist/changelog @ONLY)
set(vm_compressed vellumark-cli.1 changelog)
if(TARGET vellumark)
    list(APPEND vm_compressed vellumark.1)
endif()
set(vm_gzipped)
foreach(vm_file ${vm_compressed})
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/dist/${vm_file}.gz
        COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/dist/${vm_file} > ${CMAKE_BINARY_DIR}/dist/${vm_file}.gz
        DEPENDS ${CMAKE_BINARY_DIR}/dist/${vm_file} VERBATIM)
    list(APPEND vm_gzipped ${CMAKE_BINARY_DIR}/dist/${vm_file}.gz)
endforeach()
add_custom_target(vm_compressed_docs ALL DEPENDS ${vm_gzipped})
install(FILES ${CMAKE_BINARY_DIR}/dist/vellumark-cli.1.gz DESTINATION share/man/man1)
if(TARGET vellumark)
    install(FILES ${CMAKE_BINARY_DIR}/dist/vellumark.1.gz DESTINATION share/man/man1)
endif()
install(FILES ${CMAKE_BINARY_DIR}/dist/changelog.gz ${vm_dist}/copyright DESTINATION ${vm_doc_dir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vellumark)
set(CPACK_PACKAGE_VENDOR "Team Corvantis")
set(CPACK_PACKAGE_CONTACT "${VELLUMARK_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rewrite an article into many variants with synonyms")
# One string: two arguments to set() would make a list, and its ";" would show in the description.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Vellumark rewrites an article into many variants by putting synonyms in place of its words. "
    "It comes with a synonym database and a command-line tool, vellumark-cli.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
# Libraries come from the binaries; the Qt plugins the program loads at run
# time (the SQLite driver, the SVG icons) do not, so they are named here, and
# so is the English trigram model that judges synonyms in context: without it
# every spin says "Context scoring is off".
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Not a cache entry: a build folder configured before a dependency was added must still get it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6svg6, pocketsphinx-en-us")
# The article font is Arial; Liberation Sans has its metrics. The PostgreSQL driver is needed only
# for a team's shared synonym database (--db postgresql://...).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, libqt6sql6-psql")
include(CPack)
