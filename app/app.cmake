# The playable game: the Win32 program when cross-building for Windows, the
# WebAssembly module in the browser build, otherwise the SDL2 port.

# A ghost to race, for the desktop shells' core and the page's module alike.
add_library(tavrona_ghost STATIC app/ghost.cpp)
target_link_libraries(tavrona_ghost PUBLIC tavrona_core tavrona_tape)
# Savestates, rewinding and the run's tape cut back, and the player's key
# changes held back for the next tick: platform-free and without files, for
# every shell the browser's included.
add_library(tavrona_practice STATIC app/practice.cpp app/key_queue.cpp)
target_link_libraries(tavrona_practice PUBLIC tavrona_tape)

# The browser build has no command line and keeps its settings in the page;
# CLI11 needs exceptions, which the module is built without.
if(NOT TAVRONA_WEB)
    # What both shells share and no platform touches: the command line, the
    # settings file, the key bindings and the help screen's text. CLI11 is a
    # header-only Debian package; its headers are copied into the build tree
    # so that the Windows build needs no host include folder. The settings
    # file is read and edited line by line by settings.cpp itself.
    set(TAVRONA_THIRD_PARTY ${CMAKE_BINARY_DIR}/third_party)
    find_path(CLI11_INCLUDE_DIR CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    file(COPY ${CLI11_INCLUDE_DIR}/CLI DESTINATION ${TAVRONA_THIRD_PARTY})
    add_library(tavrona_shell STATIC
        app/bindings.cpp app/helptext.cpp app/options.cpp app/settings.cpp
        app/settings_file.cpp)
    # The tick and key side of a session: live, recording or showing a tape.
    add_library(tavrona_session STATIC app/session.cpp)
    target_link_libraries(tavrona_session PUBLIC tavrona_tape tavrona_tape_recorder tavrona_practice)
    # Start-up, pause, mute, quit and the exit status for both desktop
    # shells; the device's volume and pause come from the shell.
    # The timer's text, the splits and the splits file, for every desktop shell.
    add_library(tavrona_splits STATIC app/splits.cpp app/splits_file.cpp)
    target_link_libraries(tavrona_splits PUBLIC tavrona_shell tavrona_tape)
    add_library(tavrona_shell_core STATIC app/shell_core.cpp app/pause.cpp)
    target_link_libraries(tavrona_shell_core PUBLIC tavrona_shell tavrona_session tavrona_core tavrona_sound
        tavrona_pack_files tavrona_splits tavrona_ghost)
    target_include_directories(tavrona_shell SYSTEM PRIVATE ${TAVRONA_THIRD_PARTY})
    target_link_libraries(tavrona_shell PUBLIC tavrona_font)
endif()

if(WIN32)
    include(app/app_win32.cmake)
elseif(TAVRONA_WEB)
    include(app/app_web.cmake)
else()
    include(app/app_sdl.cmake)
endif()
