# The SDL game in real windows on private X servers: each test is a script
# tests/e2e/NAME.sh, run as the test e2e_NAME with the arguments given.
function(tavrona_e2e name timeout)
    add_test(NAME e2e_${name} COMMAND bash ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/e2e/${name}.sh ${ARGN})
    set_tests_properties(e2e_${name} PROPERTIES LABELS e2e TIMEOUT ${timeout})
endfunction()

if(TARGET tavrona)
    # Scale, pixels, Enter, closing, fullscreen with Alt+Enter and F11, losing
    # and regaining the focus, and the one-line refusal without a display.
    tavrona_e2e(sdl_window 180 $<TARGET_FILE:tavrona>)
    # The shell around the game: the command line, bindings, pause and quit,
    # the help screen's language and a resized window.
    tavrona_e2e(sdl_shell 180 $<TARGET_FILE:tavrona> $<TARGET_FILE:tavrona-replay>)
    # One table of hostile command lines, settings files and recordings: what
    # the user sees and what is left on disk.
    tavrona_e2e(sdl_cases 240 $<TARGET_FILE:tavrona>)
    # The timer over the picture: its pixels in the corner, its text changing, T.
    tavrona_e2e(sdl_timer 60 $<TARGET_FILE:tavrona>
        ${CMAKE_CURRENT_SOURCE_DIR}/tapes/playthrough_power.tape)
endif()

if(TARGET tavrona AND TARGET tavrona-replay)
    # The SDL sound path through SDL's disk audio driver, against the replay tool's WAV.
    tavrona_e2e(sdl_sound 120 $<TARGET_FILE:tavrona> $<TARGET_FILE:tavrona-replay>)
    # Slow motion, seeking, --from and taking over a shown tape, in the window.
    tavrona_e2e(sdl_playback 120 $<TARGET_FILE:tavrona> $<TARGET_FILE:tavrona-replay>
        ${CMAKE_SOURCE_DIR}/tests/tapes/playthrough_power.tape)
    # Racing a ghost: its pixels only in its box on a tape's kept last frame, a
    # recording made beside it that verifies, a bad ghost refused.
    tavrona_e2e(sdl_ghost 120 $<TARGET_FILE:tavrona> $<TARGET_FILE:tavrona-replay>
        ${CMAKE_CURRENT_SOURCE_DIR}/tapes)
    # Practice in the window: a quick save, a death, a quick load, a rewind, a
    # recording that verifies and counts them.
    tavrona_e2e(sdl_practice 90 $<TARGET_FILE:tavrona> $<TARGET_FILE:tavrona-replay>)
endif()
