# The programs find their files in share/maivor beside the folder they sit in (engine/runtime/share_dir.h).
# `cmake --install` lays that out under the prefix:
#   bin/maivor, bin/maivor-server, bin/maivor-cli
#   share/maivor/assets, share/maivor/sounds (generated), share/maivor/gallery_art, share/maivor/settings
# and the build tree gets the same layout at configure time, as links into the sources and the generated
# sounds, so programs run from build/<preset> find the files being edited.
set(MAIVOR_SHARE_SUBDIR share/maivor)
set(build_share ${PROJECT_BINARY_DIR}/${MAIVOR_SHARE_SUBDIR})
file(GLOB settings_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/settings/*.json)
list(APPEND settings_files ${PROJECT_SOURCE_DIR}/framework/storage/development_storage_settings.json)

file(REMOVE_RECURSE ${build_share})
file(MAKE_DIRECTORY ${build_share}/settings)
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/assets ${build_share}/assets SYMBOLIC)
if(MAIVOR_SOUNDS_DIR)
    file(CREATE_LINK ${MAIVOR_SOUNDS_DIR} ${build_share}/sounds SYMBOLIC)
endif()
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/app/gallery_art ${build_share}/gallery_art SYMBOLIC)
foreach(file ${settings_files})
    get_filename_component(name ${file} NAME)
    file(CREATE_LINK ${file} ${build_share}/settings/${name} SYMBOLIC)
endforeach()

# Components: "game" (maivor), "cli" (maivor-cli), "server" (maivor-server) and "data" (share/maivor).
install(TARGETS maivor RUNTIME DESTINATION bin COMPONENT game)
install(TARGETS maivor-cli RUNTIME DESTINATION bin COMPONENT cli)
install(TARGETS maivor-server RUNTIME DESTINATION bin COMPONENT server)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${MAIVOR_SHARE_SUBDIR}/assets COMPONENT data
    PATTERN CMakeLists.txt EXCLUDE)
if(MAIVOR_SOUNDS_DIR)
    install(DIRECTORY ${MAIVOR_SOUNDS_DIR}/ DESTINATION ${MAIVOR_SHARE_SUBDIR}/sounds COMPONENT data)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/app/gallery_art/ DESTINATION ${MAIVOR_SHARE_SUBDIR}/gallery_art
    COMPONENT data)
install(FILES ${settings_files} DESTINATION ${MAIVOR_SHARE_SUBDIR}/settings COMPONENT data)

# `cpack -G DEB` in the build folder makes three packages installed under /usr:
#   maivor         the game and maivor-cli
#   maivor-server  the leaderboard server, without the game's libraries
#   maivor-data    share/maivor, which both read (the server its default settings)
# dpkg-shlibdeps lists the libraries the programs link as dependencies; the font the game draws its text
# with is added by hand (fontconfig finds it at run time).
set(CPACK_PACKAGE_NAME maivor)
set(CPACK_PACKAGE_VENDOR "Maivor")
set(CPACK_PACKAGE_CONTACT "Maivor maintainers <maintainers@maivor.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Maivor puzzle game")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(data_dependency "maivor-data (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_GAME_PACKAGE_NAME maivor)
set(CPACK_DEBIAN_GAME_DESCRIPTION "The Maivor puzzle game and maivor-cli, its command-line tool.")
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "${data_dependency}, fonts-dejavu-core, fonts-comfortaa, fontconfig")
set(CPACK_DEBIAN_SERVER_PACKAGE_NAME maivor-server)
set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
set(CPACK_DEBIAN_SERVER_DESCRIPTION "The server that keeps the leaderboards of the Maivor puzzle game.")
set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "${data_dependency}")
set(CPACK_DEBIAN_DATA_PACKAGE_NAME maivor-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_DATA_DESCRIPTION "Assets, sounds and settings of the Maivor game and its leaderboard server.")
include(CPack)
cpack_add_component_group(game)
cpack_add_component_group(server)
cpack_add_component_group(data)
cpack_add_component(game GROUP game)
cpack_add_component(cli GROUP game)
cpack_add_component(server GROUP server)
cpack_add_component(data GROUP data)
