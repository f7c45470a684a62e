# tavrona-synth: the host tool that makes the game's sounds (sound/data/*.u8). The files are
# committed; regenerate them with `tavrona-synth sound/data` after changing a score.
# tavrona-sound-parts: a tape's sound, and its music and each effect on their own, for
# tools/sound_report.py.
if(NOT CMAKE_CROSSCOMPILING)
    add_executable(tavrona-synth tools/synth/main.cpp)
    target_link_libraries(tavrona-synth PRIVATE tavrona_synth)
    add_executable(tavrona-sound-parts tools/synth/parts.cpp)
    target_link_libraries(tavrona-sound-parts PRIVATE tavrona_tape tavrona_headless_shell)
endif()
