# The SDL game in a real window on a private X server: scale, pixels, Enter,
# closing, fullscreen with Alt+Enter and F11, losing and regaining the focus,
# and the one-line refusal without a display.
if(TARGET tavrona)
    add_test(NAME e2e_sdl_window
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/sdl_window.sh $<TARGET_FILE:tavrona>)
    set_tests_properties(e2e_sdl_window PROPERTIES LABELS e2e TIMEOUT 180)
endif()
# The SDL sound path through SDL's disk audio driver, against the replay tool's WAV.
if(TARGET tavrona AND TARGET tavrona-replay)
    add_test(NAME e2e_sdl_sound
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/sdl_sound.sh
            $<TARGET_FILE:tavrona> $<TARGET_FILE:tavrona-replay>)
    set_tests_properties(e2e_sdl_sound PROPERTIES LABELS e2e TIMEOUT 120)
endif()

# The shell around the game: the command line, bindings, pause and quit, the
# help screen's language and a resized window.
if(TARGET tavrona)
    add_test(NAME e2e_sdl_shell
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/sdl_shell.sh $<TARGET_FILE:tavrona>
            $<TARGET_FILE:tavrona-replay>)
    set_tests_properties(e2e_sdl_shell PROPERTIES LABELS e2e TIMEOUT 180)
endif()

# One table of hostile command lines, settings files and recordings: what
# the user sees and what is left on disk.
if(TARGET tavrona)
    add_test(NAME e2e_sdl_cases
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/sdl_cases.sh $<TARGET_FILE:tavrona>)
    set_tests_properties(e2e_sdl_cases PROPERTIES LABELS e2e TIMEOUT 240)
endif()

# Slow motion, seeking, --from and taking over a shown tape, in the window.
if(TARGET tavrona AND TARGET tavrona-replay)
    add_test(NAME e2e_sdl_playback
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/sdl_playback.sh
            $<TARGET_FILE:tavrona> $<TARGET_FILE:tavrona-replay>
            ${CMAKE_SOURCE_DIR}/tests/tapes/playthrough_power.tape)
    set_tests_properties(e2e_sdl_playback PROPERTIES LABELS e2e TIMEOUT 120)
endif()

# The timer over the picture: its pixels in the corner, its text changing, T.
if(TARGET tavrona)
    add_test(NAME e2e_sdl_timer
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/sdl_timer.sh $<TARGET_FILE:tavrona>
            ${CMAKE_CURRENT_SOURCE_DIR}/tapes/playthrough_power.tape)
    set_tests_properties(e2e_sdl_timer PROPERTIES LABELS e2e TIMEOUT 60)
endif()

# Racing a ghost: its pixels only in its box on a tape's kept last frame, a
# recording made beside it that verifies, a bad ghost refused.
if(TARGET tavrona AND TARGET tavrona-replay)
    add_test(NAME e2e_sdl_ghost
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/sdl_ghost.sh
            $<TARGET_FILE:tavrona> $<TARGET_FILE:tavrona-replay> ${CMAKE_CURRENT_SOURCE_DIR}/tapes)
    set_tests_properties(e2e_sdl_ghost PROPERTIES LABELS e2e TIMEOUT 120)
endif()

# Practice in the window: a quick save, a death, a quick load, a rewind, a
# recording that verifies and counts them.
if(TARGET tavrona AND TARGET tavrona-replay)
    add_test(NAME e2e_sdl_practice
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/sdl_practice.sh
            $<TARGET_FILE:tavrona> $<TARGET_FILE:tavrona-replay>)
    set_tests_properties(e2e_sdl_practice PROPERTIES LABELS e2e TIMEOUT 90)
endif()
