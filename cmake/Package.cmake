# The installed layout and the Debian package (`cpack -G DEB`, see scripts/package.sh).
# Executables in lib/velloric, the shipped files read-only in share/velloric: each user's
# program folder is made from them at first start (platform/ProgramFolder.cpp).

set(install_programs lib/velloric)
set(install_shipped share/velloric)

install(TARGETS Velloric Trevalle RUNTIME DESTINATION ${install_programs})
install(DIRECTORY ${SHIPPED_DIR}/ DESTINATION ${install_shipped}
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
# The menu starts the program through a command on the path.
install(CODE "
  file(MAKE_DIRECTORY \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin)
  file(CREATE_LINK ../${install_programs}/Velloric \$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/velloric SYMBOLIC)")
set(desktop ${PROJECT_SOURCE_DIR}/data/desktop)
install(FILES ${desktop}/example.velloric.Velloric.desktop DESTINATION share/applications)
install(FILES ${desktop}/example.velloric.Velloric.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION share/icons/hicolor)

# The copyright file carries the dictionary sources' notices, as their licences ask.
file(READ ${SHIPPED_DIR}/dictionary-licences.txt dictionary_notices)
configure_file(${desktop}/copyright.in ${CMAKE_BINARY_DIR}/package/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/package/copyright DESTINATION share/doc/velloric)

# Debian keeps the change log and the manual compressed, without a time stamp.
set(compressed)
foreach(file changelog velloric.1)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/package/${file}.gz
    COMMAND gzip -n -9 -c ${desktop}/${file} > ${CMAKE_BINARY_DIR}/package/${file}.gz
    DEPENDS ${desktop}/${file})
  list(APPEND compressed ${CMAKE_BINARY_DIR}/package/${file}.gz)
endforeach()
add_custom_target(package_documents ALL DEPENDS ${compressed})
install(FILES ${CMAKE_BINARY_DIR}/package/changelog.gz DESTINATION share/doc/velloric)
install(FILES ${CMAKE_BINARY_DIR}/package/velloric.1.gz DESTINATION share/man/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velloric)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Velloric developers <developers@velloric.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "article writer, spinner and directory submitter")
set(CPACK_PACKAGE_DESCRIPTION
  "Velloric writes an article from web research, spins it into many variants
with a synonym dictionary, and submits articles to web article directories in
an embedded browser that fills their forms. Trevalle, its windowless companion,
runs scheduled submissions.")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded as plug-ins or started as a helper, so the libraries' own dependencies miss them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql, libqt6webenginecore6-bin")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
