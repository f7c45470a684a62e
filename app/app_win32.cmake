# tavrona.exe: the Win32 shell and back buffer over the game core, with the
# thirteen WAVE resources compiled in from the sound module's script.
enable_language(RC)

add_executable(tavrona WIN32
    app/main_win32.cpp
    app/pause.cpp
    graphics/graph_win32.cpp
    ${TAVRONA_SOUND_RC})
target_link_libraries(tavrona PRIVATE
    tavrona_core
    tavrona_shell
    tavrona_session
    tavrona_sound
    tavrona_sound_win32
    gdi32 user32 winmm)
# The entry point is main(), not WinMain; WIN32 above already adds -mwindows
# so no console window opens.
set_target_properties(tavrona PROPERTIES OUTPUT_NAME tavrona)
