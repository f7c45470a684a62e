# Installation and packages. `cmake --install` lays out the game and its data
# files; `cpack` turns that into a .deb and a .tar.gz on Linux, and into a
# portable .zip in the Windows cross build. Only the `game` component goes
# into a package, so tests, tools and anything another fragment installs
# stay out.
#
# Installing never builds `all` (tests and benchmarks included): it builds
# the `package-files` target, which holds exactly what ships, and nothing
# else. So `cpack` right after configuring builds the game, the replay tool
# and the man pages and no test, and a normal build's `ctest` is untouched.
set(TAVRONA_APP_ID org.tavrona.Tavrona)
set(TAVRONA_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(TAVRONA_FONT_LICENSE ${CMAKE_SOURCE_DIR}/docs/fonts/LICENSE-unifont.txt)
set(TAVRONA_ICON_SIZES 16 32 48 64 128 256)
set(TAVRONA_PACKAGE_OUT ${CMAKE_BINARY_DIR}/packaging)
set(CPACK_PACKAGE_CONTACT "Tavrona developers <dev@tavrona.example>")

# The browser build ships a zip of its static files instead (web/package.cmake).
if(TAVRONA_WEB)
    include(web/package.cmake)
    return()
endif()

# Packages are built as any user; their folders must not inherit a loose umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
add_custom_target(package-files)
add_dependencies(package-files tavrona)
install(CODE "
    execute_process(
        COMMAND \"${CMAKE_COMMAND}\" --build \"${CMAKE_BINARY_DIR}\" --target package-files
                --config \"\${CMAKE_INSTALL_CONFIG_NAME}\"
        RESULT_VARIABLE tavrona_built)
    if(NOT tavrona_built EQUAL 0)
        message(FATAL_ERROR \"building the package-files target failed\")
    endif()" COMPONENT game)

# packaging/changelog is the one list of releases: its newest entry must be
# this version, and its date stamps the man pages.
file(STRINGS ${TAVRONA_PACKAGING_DIR}/changelog TAVRONA_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT TAVRONA_CHANGELOG_TOP MATCHES "^tavrona \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog starts with '${TAVRONA_CHANGELOG_TOP}', "
        "not with an entry for version ${PROJECT_VERSION}")
endif()
file(STRINGS ${TAVRONA_PACKAGING_DIR}/changelog TAVRONA_CHANGELOG_DATE
    REGEX "^ -- .*>  " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- .*>  " "" TAVRONA_CHANGELOG_DATE "${TAVRONA_CHANGELOG_DATE}")

if(WIN32)
    # Everything beside the exe: unpack and run, nothing to install.
    # Notepad on older Windows shows LF-only text as one line.
    set(TAVRONA_WIN_DOCS ${TAVRONA_PACKAGE_OUT})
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
    # The game looks for packs in the levels folder beside the exe.
    install(FILES ${TAVRONA_SHIPPED_PACKS} DESTINATION levels COMPONENT game)

    set(CPACK_GENERATOR ZIP)
    set(CPACK_SYSTEM_NAME win32)
else()
    include(GNUInstallDirs)
    # Debian keeps a games package's programs in /usr/games (lintian warns of
    # /usr/bin in one); the game's man page is in section 6, the replay
    # tool's, a command-line tool, in section 1.
    set(TAVRONA_INSTALL_GAMESDIR games)
    set(TAVRONA_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/tavrona)
    add_dependencies(package-files tavrona-replay)

    install(TARGETS tavrona RUNTIME DESTINATION ${TAVRONA_INSTALL_GAMESDIR} COMPONENT game)
    install(TARGETS tavrona-replay RUNTIME DESTINATION ${TAVRONA_INSTALL_GAMESDIR} COMPONENT game)
    # Found through $XDG_DATA_DIRS, and as ../share beside the program under any prefix.
    install(FILES ${TAVRONA_SHIPPED_PACKS} DESTINATION ${CMAKE_INSTALL_DATADIR}/tavrona/levels
        COMPONENT game)
    install(FILES ${TAVRONA_PACKAGING_DIR}/${TAVRONA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
    # The metainfo's releases are the changelog's entries: version, day and
    # items. A stand-in keeps the text's semicolons out of CMake's lists.
    file(READ ${TAVRONA_PACKAGING_DIR}/changelog text)
    string(REPLACE ";" "@SEMICOLON@" text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(TAVRONA_RELEASES "")
    set(items "")
    foreach(line IN LISTS lines)
        if(line MATCHES "^tavrona \\(([^)]+)\\) ")
            set(release ${CMAKE_MATCH_1})
            set(items "")
        elseif(line MATCHES "^  \\* (.*)")
            list(APPEND items "${CMAKE_MATCH_1}")
        elseif(line MATCHES "^    (.*)" AND items)
            list(POP_BACK items last)
            list(APPEND items "${last} ${CMAKE_MATCH_1}")
        elseif(line MATCHES "^ -- .*>  (.*)")
            execute_process(COMMAND date -u -d "${CMAKE_MATCH_1}" +%F
                OUTPUT_VARIABLE day OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
            if(failed OR NOT release OR NOT items)
                message(FATAL_ERROR "packaging/changelog: cannot read the entry ending '${line}'")
            endif()
            string(APPEND TAVRONA_RELEASES
                "    <release version=\"${release}\" date=\"${day}\">\n"
                "      <description>\n        <ul>\n")
            foreach(item IN LISTS items)
                string(REPLACE "&" "&amp;" item "${item}")
                string(REPLACE "<" "&lt;" item "${item}")
                string(REPLACE ">" "&gt;" item "${item}")
                string(APPEND TAVRONA_RELEASES "          <li>${item}</li>\n")
            endforeach()
            string(APPEND TAVRONA_RELEASES "        </ul>\n      </description>\n    </release>\n")
            set(release "")
        endif()
    endforeach()
    string(REGEX REPLACE "\n$" "" TAVRONA_RELEASES "${TAVRONA_RELEASES}")
    string(REPLACE "@SEMICOLON@" ";" TAVRONA_RELEASES "${TAVRONA_RELEASES}")
    configure_file(${TAVRONA_PACKAGING_DIR}/${TAVRONA_APP_ID}.metainfo.xml.in
        ${TAVRONA_PACKAGE_OUT}/${TAVRONA_APP_ID}.metainfo.xml @ONLY)
    install(FILES ${TAVRONA_PACKAGE_OUT}/${TAVRONA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
    foreach(size ${TAVRONA_ICON_SIZES})
        install(FILES ${TAVRONA_PACKAGING_DIR}/icons/${size}x${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${TAVRONA_APP_ID}.png COMPONENT game)
    endforeach()

    # The copyright file in Debian's machine-readable form, holding both
    # licences and the font's notes word for word, so it is the one licence
    # file the package needs.
    function(tavrona_dep5_text text out)
        string(REGEX REPLACE "\n+$" "" text "${text}")
        string(REPLACE "\n" "\n " text " ${text}")
        string(REGEX REPLACE "\n \n" "\n .\n" text "${text}")
        string(REGEX REPLACE "\n \n" "\n .\n" text "${text}")
        set(${out} "${text}" PARENT_SCOPE)
    endfunction()
    file(READ ${TAVRONA_PACKAGING_DIR}/LICENSE license)
    string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" match "${license}")
    set(TAVRONA_COPYRIGHT_HOLDER "${CMAKE_MATCH_1}")
    string(FIND "${license}" "Permission is hereby granted" start)
    string(SUBSTRING "${license}" ${start} -1 license)
    tavrona_dep5_text("${license}" TAVRONA_EXPAT_TEXT)
    file(READ ${TAVRONA_FONT_LICENSE} font)
    string(REGEX MATCH "Copyright \\(C\\) ([^\n]*\n)*[^\n]*et al\\." match "${font}")
    string(REGEX REPLACE "^Copyright \\(C\\) " "" match "${match}")
    string(REPLACE "\n" "\n " TAVRONA_FONT_COPYRIGHT "${match}")
    string(FIND "${font}" "\n---" split)
    string(SUBSTRING "${font}" 0 ${split} notes)
    tavrona_dep5_text("${notes}" TAVRONA_FONT_NOTES)
    string(FIND "${font}" "SIL OPEN FONT LICENSE" start)
    string(SUBSTRING "${font}" ${start} -1 ofl)
    tavrona_dep5_text("${ofl}" TAVRONA_OFL_TEXT)
    if(NOT TAVRONA_COPYRIGHT_HOLDER OR NOT TAVRONA_FONT_COPYRIGHT OR split EQUAL -1)
        message(FATAL_ERROR "cannot find the copyright lines in the licence files")
    endif()
    configure_file(${TAVRONA_PACKAGING_DIR}/copyright.in ${TAVRONA_PACKAGE_OUT}/copyright @ONLY)

    # Debian wants the changelog of a native package as changelog.gz, made
    # with gzip -9n so the package is the same from build to build.
    find_program(TAVRONA_GZIP gzip REQUIRED)
    set(changelog ${TAVRONA_PACKAGE_OUT}/changelog)
    add_custom_command(OUTPUT ${changelog}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${TAVRONA_PACKAGING_DIR}/changelog ${changelog}
        COMMAND ${TAVRONA_GZIP} -9nf ${changelog}
        DEPENDS ${TAVRONA_PACKAGING_DIR}/changelog
        VERBATIM)
    set(TAVRONA_PACKAGE_DOCS ${changelog}.gz)
    install(FILES ${TAVRONA_PACKAGE_OUT}/copyright ${changelog}.gz
        DESTINATION ${TAVRONA_DOCDIR} COMPONENT game)
    # The man pages point here for what they have no room for.
    install(FILES ${CMAKE_SOURCE_DIR}/docs/tapes.md DESTINATION ${TAVRONA_DOCDIR} COMPONENT game)

    # Man pages made by help2man from the programs' own --help and --version,
    # so they list exactly the options the programs take; the .h2m files add
    # what --help has no room for. The programs answer --help without a
    # display, and must: help2man runs them with none.
    # A cross build cannot run its programs, so it makes none; nor does a
    # build only to play (tools/play.sh), which has no use for them.
    option(TAVRONA_MAN_PAGES "Make the man pages for the packages (needs help2man)" ON)
    set(man_pages OFF)
    if(TAVRONA_MAN_PAGES AND NOT CMAKE_CROSSCOMPILING)
        find_program(TAVRONA_HELP2MAN help2man)
        if(TAVRONA_HELP2MAN)
            set(man_pages ON)
        else()
            message(WARNING "help2man not found: the packages will have no man pages")
        endif()
    endif()
    if(man_pages)
        execute_process(COMMAND date -u -d "${TAVRONA_CHANGELOG_DATE}" +%s
            OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
        if(failed)
            message(FATAL_ERROR "cannot read the date '${TAVRONA_CHANGELOG_DATE}' in packaging/changelog")
        endif()
        # program;section;summary;how help2man learns the version
        set(pages
            "tavrona|6|side-scrolling platform game|"
            "tavrona-replay|1|play Tavrona from a tape of key states, headless|--version-string=${PROJECT_VERSION}")
        foreach(page ${pages})
            string(REPLACE "|" ";" page "${page}")
            list(GET page 0 program)
            list(GET page 1 section)
            list(GET page 2 summary)
            list(GET page 3 version)
            set(man ${TAVRONA_PACKAGE_OUT}/${program}.${section})
            add_custom_command(OUTPUT ${man}.gz
                COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
                    LC_ALL=C.UTF-8 SOURCE_DATE_EPOCH=${epoch}
                    ${TAVRONA_HELP2MAN} --no-info --section=${section} --name=${summary}
                    --include=${TAVRONA_PACKAGING_DIR}/${program}.h2m ${version}
                    --output=${man} $<TARGET_FILE:${program}>
                COMMAND ${TAVRONA_GZIP} -9nf ${man}
                DEPENDS ${program} ${TAVRONA_PACKAGING_DIR}/${program}.h2m
                COMMENT "Writing the man page ${program}.${section}.gz"
                VERBATIM)
            list(APPEND TAVRONA_PACKAGE_DOCS ${man}.gz)
            install(FILES ${man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section}
                COMPONENT game)
        endforeach()
    endif()
    add_custom_target(package-docs DEPENDS ${TAVRONA_PACKAGE_DOCS})
    add_dependencies(package-files package-docs)

    set(CPACK_GENERATOR DEB TGZ)
    string(TOLOWER "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}" CPACK_SYSTEM_NAME)
endif()

set(CPACK_PACKAGE_NAME tavrona)
set(CPACK_PACKAGE_VENDOR "Tavrona developers")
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
