# The install layout (Filesystem Hierarchy Standard, Debian's games policy) and the Debian package.
# `cmake --install BUILD --prefix P` lays out P/games/grove and P/share/games/grove; the program finds
# its data by the relative path between the two (app/AppDataFolder.h), so any prefix works.
set(GROVE_APP_ID "invalid.grove.Grove" CACHE STRING "The AppStream component id (reverse domain name)")
set(GROVE_HOMEPAGE "https://grove.invalid" CACHE STRING "The project's web site, where the screenshots are published")
# The screenshot the suite takes of the packaged program, published under GROVE_HOMEPAGE/screenshots/.
set(GROVE_SCREENSHOT "grove-first-screen.png")

install(TARGETS grove RUNTIME DESTINATION ${GROVE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION ${GROVE_INSTALL_DATADIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/grove.desktop DESTINATION share/applications)
install(DIRECTORY ${GROVE_GENERATED_DIR}/Icons/hicolor DESTINATION share/icons)

set(metainfo ${CMAKE_BINARY_DIR}/packaging/${GROVE_APP_ID}.metainfo.xml)
configure_file(${CMAKE_CURRENT_LIST_DIR}/grove.metainfo.xml.in ${metainfo} @ONLY)
install(FILES ${metainfo} DESTINATION share/metainfo)

# Debian wants the changelog and the manual page compressed, without a time stamp so the package
# is reproducible. The page is written from the program's own --help.
set(changelog_gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND gzip -9nc ${CMAKE_CURRENT_LIST_DIR}/changelog > ${changelog_gz}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog)
add_custom_target(package_docs ALL DEPENDS ${changelog_gz})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${changelog_gz} DESTINATION share/doc/grove)
set(manpage_gz ${CMAKE_BINARY_DIR}/packaging/grove.6.gz)
add_custom_command(OUTPUT ${manpage_gz}
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/manpage.sh $<TARGET_FILE:grove> ${manpage_gz}
  DEPENDS grove ${CMAKE_CURRENT_LIST_DIR}/manpage.sh)
add_custom_target(package_manpage ALL DEPENDS ${manpage_gz})
install(FILES ${manpage_gz} DESTINATION share/man/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME grove)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Grove developers <grove@grove.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "focus timer that grows a small 3D world")
# The long description; CPack puts the summary above it as the synopsis.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Grove turns a focus and rest timer into a small idle game: while a focus
session runs it pays focus every second and the sun of a little world
turns. Spend it on the world's trees and houses, new scenes and a roster
of heroes. The texts are in Simplified Chinese.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${GROVE_HOMEPAGE})
# The runtime libraries, read from the program by dpkg-shlibdeps rather than listed by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded only when a session ends unseen, so the program runs without it: recommended, not required.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libnotify4)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)
include(CPack)
