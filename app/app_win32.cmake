# tavrona.exe: the Win32 shell and back buffer over the game core, with the
# thirteen WAVE resources compiled in from the sound module's script and the
# icon and version block from tavrona.rc.
enable_language(RC)

set(TAVRONA_ICO ${CMAKE_SOURCE_DIR}/packaging/icons/tavrona.ico)
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/LICENSE TAVRONA_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
set(TAVRONA_RC ${CMAKE_BINARY_DIR}/tavrona.rc)
configure_file(${CMAKE_CURRENT_LIST_DIR}/tavrona.rc.in ${TAVRONA_RC} @ONLY)
set_source_files_properties(${TAVRONA_RC} PROPERTIES OBJECT_DEPENDS ${TAVRONA_ICO})

add_executable(tavrona WIN32
    app/main_win32.cpp
    graphics/graph_win32.cpp
    ${TAVRONA_SOUND_RC}
    ${TAVRONA_RC})
target_link_libraries(tavrona PRIVATE
    tavrona_core
    tavrona_shell
    tavrona_session tavrona_shell_core
    tavrona_sound
    tavrona_sound_win32
    gdi32 user32 winmm)
# The entry point is main(), not WinMain; WIN32 above already adds -mwindows
# so no console window opens.
set_target_properties(tavrona PROPERTIES OUTPUT_NAME tavrona)
