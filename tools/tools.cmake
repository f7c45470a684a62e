# The browser build needs none of the tools.
if(TAVRONA_WEB)
    return()
endif()
include(tools/contact_sheet.cmake OPTIONAL)
include(tools/synth/synth.cmake OPTIONAL)

# The game wired over the headless backends, as the replay tool, the soak,
# the benchmarks and the sound test drive it.
add_library(tavrona_headless_shell STATIC tools/headless_shell.cpp)
target_link_libraries(tavrona_headless_shell PUBLIC
    tavrona_core tavrona_graph_headless tavrona_sound_headless tavrona_sound tavrona_sound_data)

# A crowd of walkers and shells on the first level, for the benchmarks and the tests.
add_library(tavrona_crowd STATIC tools/crowd.cpp)
target_link_libraries(tavrona_crowd PUBLIC tavrona_core)

# The world's invariants, checked after every tick by the soak, the fuzzer and the benchmarks'
# random games, and the soak itself: seeded random games through the headless shell.
add_library(tavrona_soak_checks STATIC tools/soak_checks.cpp)
target_link_libraries(tavrona_soak_checks PUBLIC tavrona_headless_shell)
if(NOT CMAKE_CROSSCOMPILING)
    add_executable(tavrona-soak tools/soak.cpp)
    target_link_libraries(tavrona-soak PRIVATE tavrona_soak_checks tavrona_pack_files)
endif()

add_executable(tavrona-replay tools/replay.cpp)
target_link_libraries(tavrona-replay PRIVATE
    tavrona_tape tavrona_tape_recorder tavrona_trace tavrona_contact_sheet tavrona_headless_shell
    tavrona_pack_files)
include(tools/icons.cmake OPTIONAL)

# The presentation floor (tools/measure_present.sh compares the game with it).
if(NOT WIN32)
    find_package(SDL2 REQUIRED)
    add_executable(tavrona-present-floor tools/present_floor.cpp)
    target_link_libraries(tavrona-present-floor PRIVATE SDL2::SDL2)
endif()
