# The browser build: tavrona.wasm (a reactor module the page drives through its
# exports), tavrona.js and the pages, all in the build folder; `web-zip` packs
# the release zip.
add_executable(tavrona
    app/main_web.cpp
    app/bindings.cpp
    app/helptext.cpp
    app/padmask.cpp
    app/pause.cpp
    app/settings.cpp
    app/splits.cpp
    graphics/graph_web.cpp)
target_link_libraries(tavrona PRIVATE
    tavrona_core tavrona_sound_web tavrona_sound tavrona_sound_data tavrona_tape tavrona_trace
    tavrona_ghost tavrona_practice)
set_target_properties(tavrona PROPERTIES SUFFIX .wasm)
# The page loads the whole module before its first picture, so what runs
# once or on a click (the readers of tapes, packs, settings and savestates,
# the texts, the synthesizer at start-up) is built for size. The tick, the
# renderer, the mixer, rewinding and the tape runner stay at -O3.
set_source_files_properties(
    app/main_web.cpp app/bindings.cpp app/helptext.cpp app/padmask.cpp app/pause.cpp
    app/settings.cpp app/splits.cpp
    world/levelpack.cpp world/sha256.cpp
    tape/tape.cpp tape/tape_facts.cpp tape/tape_stamp.cpp tape/savestate.cpp tape/trace.cpp
    PROPERTIES COMPILE_OPTIONS -Oz)
# Only the exports the page calls; no debug info in the shipped module.
target_link_options(tavrona PRIVATE -Wl,--strip-all -Wl,--gc-sections
    -Wl,--initial-memory=4194304)

# The page files sit beside the module so that build-web/ can be served as it is.
set(TAVRONA_WEB_FILES index.html tape.html bench.html floor.html tavrona.js tavrona-audio.js
    tavrona.css tavrona.webmanifest run.html run.js run.css runlink.js wasi.js editor.html editor.js
    editor.css)
set(TAVRONA_WEB_COPIES "")
foreach(file ${TAVRONA_WEB_FILES})
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${file}
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/${file} ${CMAKE_BINARY_DIR}/${file}
        DEPENDS ${CMAKE_SOURCE_DIR}/web/${file})
    list(APPEND TAVRONA_WEB_COPIES ${CMAKE_BINARY_DIR}/${file})
endforeach()
# The shipped packs beside the page, which opens one by name (?levels=NAME).
set(TAVRONA_WEB_PACKS "")
foreach(pack ${TAVRONA_SHIPPED_PACKS})
    get_filename_component(name ${pack} NAME)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${name}
        COMMAND ${CMAKE_COMMAND} -E copy ${pack} ${CMAKE_BINARY_DIR}/${name}
        DEPENDS ${pack})
    list(APPEND TAVRONA_WEB_COPIES ${CMAKE_BINARY_DIR}/${name})
    list(APPEND TAVRONA_WEB_PACKS ${name})
endforeach()
# The game's icons under the names the page and its manifest give them.
foreach(size 32 128 256)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/icon-${size}.png
        COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/icons/${size}x${size}.png
                ${CMAKE_BINARY_DIR}/icon-${size}.png
        DEPENDS ${CMAKE_SOURCE_DIR}/packaging/icons/${size}x${size}.png)
    list(APPEND TAVRONA_WEB_COPIES ${CMAKE_BINARY_DIR}/icon-${size}.png)
endforeach()
# The service worker keeps what the zip ships, under the game's version.
set(TAVRONA_WEB_OFFLINE index.html tavrona.js tavrona-audio.js tavrona.css tavrona.webmanifest
    run.html run.js run.css runlink.js wasi.js editor.html editor.js editor.css
    tavrona.wasm icon-32.png icon-128.png icon-256.png ${TAVRONA_WEB_PACKS})
list(JOIN TAVRONA_WEB_OFFLINE "\", \"" TAVRONA_SW_FILES)
set(TAVRONA_SW_FILES "\"${TAVRONA_SW_FILES}\"")
configure_file(${CMAKE_SOURCE_DIR}/web/tavrona-sw.js.in ${CMAKE_BINARY_DIR}/tavrona-sw.js @ONLY)
add_custom_target(tavrona_web_files ALL DEPENDS ${TAVRONA_WEB_COPIES})
