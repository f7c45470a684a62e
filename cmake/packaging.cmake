# Installation and packages. `cmake --install` lays out the game and its data
# files; `cpack` turns that into a .deb and a .tar.gz on Linux, and into a
# portable .zip in the Windows cross build. Only the `game` component goes
# into a package, so tests, tools and anything another fragment installs
# stay out.
set(TAVRONA_APP_ID org.tavrona.Tavrona)
set(TAVRONA_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(TAVRONA_FONT_LICENSE ${CMAKE_SOURCE_DIR}/docs/fonts/LICENSE-unifont.txt)
set(TAVRONA_ICON_SIZES 16 32 48 64 128 256)

# The browser build ships a zip of its static files instead (web/package.cmake).
if(TAVRONA_WEB)
    include(web/package.cmake)
    return()
endif()

# Packages are built as any user; their folders must not inherit a loose umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
    # Everything beside the exe: unpack and run, nothing to install.
    # Notepad on older Windows shows LF-only text as one line.
    set(TAVRONA_WIN_DOCS ${CMAKE_BINARY_DIR}/packaging)
    configure_file(${TAVRONA_PACKAGING_DIR}/README-windows.txt ${TAVRONA_WIN_DOCS}/README.txt
        @ONLY NEWLINE_STYLE WIN32)
    configure_file(${TAVRONA_PACKAGING_DIR}/LICENSE ${TAVRONA_WIN_DOCS}/LICENSE.txt
        @ONLY NEWLINE_STYLE WIN32)
    configure_file(${TAVRONA_FONT_LICENSE} ${TAVRONA_WIN_DOCS}/LICENSE-unifont.txt
        @ONLY NEWLINE_STYLE WIN32)

    install(TARGETS tavrona RUNTIME DESTINATION . COMPONENT game)
    install(FILES
        ${TAVRONA_WIN_DOCS}/README.txt
        ${TAVRONA_WIN_DOCS}/LICENSE.txt
        ${TAVRONA_WIN_DOCS}/LICENSE-unifont.txt
        DESTINATION . COMPONENT game)

    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME win32)
else()
    include(GNUInstallDirs)
    set(TAVRONA_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/tavrona)

    install(TARGETS tavrona RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
    install(FILES ${TAVRONA_PACKAGING_DIR}/${TAVRONA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
    install(FILES ${TAVRONA_PACKAGING_DIR}/${TAVRONA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
    foreach(size ${TAVRONA_ICON_SIZES})
        install(FILES ${TAVRONA_PACKAGING_DIR}/icons/${size}x${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${TAVRONA_APP_ID}.png COMPONENT game)
    endforeach()
    install(FILES ${TAVRONA_PACKAGING_DIR}/LICENSE ${TAVRONA_FONT_LICENSE}
        DESTINATION ${TAVRONA_DOCDIR} COMPONENT game)

    set(CPACK_GENERATOR DEB TGZ)
    string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" CPACK_SYSTEM_NAME)
endif()

set(CPACK_PACKAGE_NAME tavrona)
set(CPACK_PACKAGE_VENDOR "Tavrona developers")
set(CPACK_PACKAGE_CONTACT "Tavrona developers <dev@tavrona.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-scrolling platform game with hand-drawn pixel art")
set(CPACK_PACKAGE_DESCRIPTION
    "Steer a little explorer through two levels of ground, bricks, blocks, pipes\n"
    "and stone staircases, stomp or dodge the creatures in the way and collect\n"
    "power-ups. Reach the end of the second level to win.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)
# Build dir, project, component, subfolder: package the `game` component only.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};Tavrona;game;/")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# dpkg-shlibdeps (in dpkg-dev) reads the real library needs off the binary;
# without it, name what the SDL2 port links against by hand.
find_program(TAVRONA_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TAVRONA_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl2-2.0-0, libstdc++6, libgcc-s1, libc6")
endif()

include(CPack)
