# tavrona-synth: the host tool that makes the game's sounds (sound/data/*.u8). The files are
# committed; regenerate them with `tavrona-synth sound/data` after changing a score.
if(NOT CMAKE_CROSSCOMPILING)
    add_executable(tavrona-synth
        tools/synth/engine.cpp
        tools/synth/songs.cpp
        tools/synth/effects.cpp
        tools/synth/main.cpp)
endif()
