# Tapes: the reader and the player (also for the cross and browser builds),
# and the recorder the shells write with.
add_library(tavrona_tape STATIC tools/tape.cpp tools/tape_player.cpp tools/tape_writer.cpp)
target_link_libraries(tavrona_tape PUBLIC tavrona_core)
# The trace's tick lines, shared by the replay tool and the browser's tape page.
add_library(tavrona_trace STATIC tools/trace.cpp)
target_link_libraries(tavrona_trace PUBLIC tavrona_tape)
# The browser build needs only these of the tools (the recorder writes files
# through std::filesystem, which libc++ for wasm32-wasi leaves out).
if(TAVRONA_WEB)
    return()
endif()
add_library(tavrona_tape_recorder STATIC tools/tape_recorder.cpp)
target_link_libraries(tavrona_tape_recorder PUBLIC tavrona_tape)
include(tools/contact_sheet.cmake OPTIONAL)
include(tools/synth/synth.cmake OPTIONAL)

# The game wired over the headless backends, as the replay tool, the soak,
# the benchmarks and the sound test drive it.
add_library(tavrona_headless_shell STATIC tools/headless_shell.cpp)
target_link_libraries(tavrona_headless_shell PUBLIC
    tavrona_core tavrona_graph_headless tavrona_sound_headless tavrona_sound tavrona_sound_data)

# The world's invariants, checked after every tick by the soak, the fuzzer and the benchmarks'
# random games, and the soak itself: seeded random games through the headless shell.
add_library(tavrona_soak_checks STATIC tools/soak_checks.cpp)
target_link_libraries(tavrona_soak_checks PUBLIC tavrona_headless_shell)
if(NOT CMAKE_CROSSCOMPILING)
    add_executable(tavrona-soak tools/soak.cpp)
    target_link_libraries(tavrona-soak PRIVATE tavrona_soak_checks)
endif()

add_executable(tavrona-replay tools/replay.cpp)
target_link_libraries(tavrona-replay PRIVATE
    tavrona_tape tavrona_trace tavrona_contact_sheet tavrona_headless_shell)
include(tools/icons.cmake OPTIONAL)

# The presentation floor (tools/measure_present.sh compares the game with it).
if(NOT WIN32)
    find_package(SDL2 REQUIRED)
    add_executable(tavrona-present-floor tools/present_floor.cpp)
    target_link_libraries(tavrona-present-floor PRIVATE SDL2::SDL2)
endif()
