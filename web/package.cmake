# tavrona-VERSION-web.zip: the game page, the run page, their scripts, icons,
# the module, a README, the licences and the shipped level packs,
# to put on any static web server. The tape, bench and floor pages are test
# pages and stay out. `cmake --build build-web --target web-zip`.
set(TAVRONA_WEB_ZIP ${CMAKE_BINARY_DIR}/tavrona-${PROJECT_VERSION}-web.zip)
set(TAVRONA_WEB_STAGE ${CMAKE_BINARY_DIR}/web-zip/tavrona-${PROJECT_VERSION}-web)
set(TAVRONA_WEB_SHIPPED index.html tavrona.js tavrona-audio.js tavrona.css tavrona.webmanifest
    README.txt run.html run.js run.css runlink.js wasi.js editor.html editor.js editor.css)
set(TAVRONA_WEB_SHIPPED_PATHS ${CMAKE_BINARY_DIR}/tavrona-sw.js ${CMAKE_BINARY_DIR}/icon-32.png
    ${CMAKE_BINARY_DIR}/icon-128.png ${CMAKE_BINARY_DIR}/icon-256.png ${TAVRONA_SHIPPED_PACKS})
foreach(file ${TAVRONA_WEB_SHIPPED})
    list(APPEND TAVRONA_WEB_SHIPPED_PATHS ${CMAKE_SOURCE_DIR}/web/${file})
endforeach()
add_custom_command(OUTPUT ${TAVRONA_WEB_ZIP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/web-zip
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVRONA_WEB_STAGE}
    COMMAND ${CMAKE_COMMAND} -E copy ${TAVRONA_WEB_SHIPPED_PATHS} $<TARGET_FILE:tavrona>
            ${TAVRONA_PACKAGING_DIR}/LICENSE ${TAVRONA_FONT_LICENSE} ${TAVRONA_WEB_STAGE}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${TAVRONA_WEB_ZIP}
    COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/web-zip
            ${CMAKE_COMMAND} -E tar cf ${TAVRONA_WEB_ZIP} --format=zip tavrona-${PROJECT_VERSION}-web
    DEPENDS tavrona ${TAVRONA_WEB_SHIPPED_PATHS}
    COMMENT "Packing ${TAVRONA_WEB_ZIP}")
add_custom_target(web-zip DEPENDS ${TAVRONA_WEB_ZIP})
