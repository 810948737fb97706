# The manual pages, the documents a Debian package carries, and `make deb`: CPack's DEB
# generator over the same install rules as `make install`. The package's Depends come from
# dpkg-shlibdeps, its version from the project's (the application's resources).
set(SW_SHORT_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})

# Manual pages are installed compressed, as man reads them and Debian requires; -n leaves the
# name and time out, so the same page gives the same file.
set(SW_MANUALS "")
foreach(page scanwright scanwright-screen scanwright-screen-guard)
	configure_file(${CMAKE_CURRENT_SOURCE_DIR}/packaging/${page}.1.in
		${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1 @ONLY)
	add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1.gz
		COMMAND gzip -9nkf ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1
		DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1
		VERBATIM)
	list(APPEND SW_MANUALS ${CMAKE_CURRENT_BINARY_DIR}/man/${page}.1.gz)
endforeach()
add_custom_target(scanwright_manuals ALL DEPENDS ${SW_MANUALS})
install(FILES ${SW_MANUALS} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The package's own documents: the copyright, the README and a changelog of this version.
string(TIMESTAMP SW_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
set(SW_MAINTAINER "Scanwright maintainers <maintainers@users.noreply.c-seed-4c4cce03.example>")
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog.in
	${CMAKE_CURRENT_BINARY_DIR}/doc/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog.gz
	COMMAND gzip -9nkf ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog
	DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog
	VERBATIM)
add_custom_target(scanwright_changelog ALL DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog.gz)
install(FILES packaging/copyright README.md ${CMAKE_CURRENT_BINARY_DIR}/doc/changelog.gz
	DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/scanwright)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME scanwright)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT ${SW_MAINTAINER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The kit draws its text in Liberation Sans, which no shared library brings.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)
# Packed relocations need the loader of glibc 2.36, which dpkg-shlibdeps does not see: it counts
# the versions of the symbols a program uses, and the version that names that loader has none.
if(SW_HAVE_LLD AND SW_HAVE_RELR)
	string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libc6 (>= 2.36)")
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "display mode editor for hand-tuned monitor timings")
set(CPACK_PACKAGE_DESCRIPTION "Scanwright composes a display mode from its raw timings (visible size,
porches, sync widths, pixel clock and colour depth), shows its refresh
rates and its X11 mode line, tries it on the screen with a six-second
keep-or-revert question, and keeps your own modes in a plain-text list.
It is meant for CRT and retro monitors and for odd panels.")
include(CPack)
