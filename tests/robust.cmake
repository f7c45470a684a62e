# Robustness checks: the long random soak, the leak check of a whole replay
# and, with TAVRONA_FUZZ, the tape fuzzer.

# tavrona-soak and its checks are built with the tools (tools/tools.cmake).
# The checks themselves must catch a broken world.
add_test(NAME soak_checks_catch_faults COMMAND tavrona-soak --self-test)
# About a minute in the sanitizer build; docs/testing.md has the long run.
add_test(NAME soak_short COMMAND tavrona-soak --seed 20240601 --ticks 600000)
# A crowded pack of our own, to the limits the pack checks allow.
add_test(NAME soak_pack COMMAND tavrona-soak --levels ${CMAKE_SOURCE_DIR}/tests/levels/crowd.tvl
    --seed 7 --ticks 300000)
set_tests_properties(soak_pack PROPERTIES LABELS "soak;slow" TIMEOUT 900)
set_tests_properties(soak_short PROPERTIES LABELS "soak;slow" TIMEOUT 900)

# A whole game through the replay tool, sound mixed, must free everything it
# took. Only a sanitizer build can tell.
if(TAVRONA_SANITIZE)
    file(GLOB TAVRONA_LEAK_TAPES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/tapes/playthrough_*.tape)
    if(NOT TAVRONA_LEAK_TAPES)
        # Without a whole-game tape: two games, lost, with running, jumping
        # and firing, and the help screen in between.
        set(TAVRONA_LEAK_TAPES ${CMAKE_CURRENT_BINARY_DIR}/playthrough_fallback.tape)
        file(WRITE ${TAVRONA_LEAK_TAPES}
            "20 -\n2 E\n30 RQ\n1 RQW\n25 RQ\n1 RW\n40 R\n1 RW\n30 RQ\n400 -\n"
            "2 E\n10 L\n20 R\n1 W\n60 RQ\n1 RQW\n300 RQ\n200 -\n")
    endif()
    foreach(tape ${TAVRONA_LEAK_TAPES})
        get_filename_component(name ${tape} NAME_WE)
        add_test(NAME leaks_${name}
            COMMAND tavrona-replay --wav ${CMAKE_CURRENT_BINARY_DIR}/leaks_${name}.wav ${tape})
        set_tests_properties(leaks_${name} PROPERTIES
            LABELS asan-only
            ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1"
            FAIL_REGULAR_EXPRESSION "LeakSanitizer|ERROR: AddressSanitizer")
    endforeach()
endif()

# libFuzzer on the tape reader and the game it drives, and on the settings
# file's reading and keeping. Configure with
# clang++ and TAVRONA_SANITIZE=ON; tools/fuzz.sh does it all.
option(TAVRONA_FUZZ "Build the tape fuzzer tavrona-fuzz-tape (needs clang++)" OFF)
if(TAVRONA_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "TAVRONA_FUZZ needs clang++ (-DCMAKE_CXX_COMPILER=clang++)")
    endif()
    if(NOT TAVRONA_SANITIZE)
        message(FATAL_ERROR "TAVRONA_FUZZ needs TAVRONA_SANITIZE=ON: crashes must be caught")
    endif()
    # Coverage feedback from the game the fuzzer reaches, except the
    # per-pixel and per-sample loops of the renderer, the font and the mixer:
    # instrumenting their compares made a tick forty times slower, and they
    # have few branches to find. The checker's own branches are no news about
    # the game either. All of them still run under ASan and UBSan.
    set(ignore ${CMAKE_CURRENT_BINARY_DIR}/fuzz_coverage_ignore.txt)
    file(WRITE ${ignore} "src:*/graphics/graphman.cpp\nsrc:*/graphics/font.cpp\n"
        "src:*/sound/mixer.cpp\nsrc:*/tools/soak_checks.cpp\n")
    foreach(lib tavrona_core tavrona_sprites tavrona_font tavrona_tape tavrona_sound
            tavrona_sound_headless tavrona_graph_headless tavrona_headless_shell tavrona_soak_checks
            tavrona_shell)
        target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link
            -fsanitize-coverage-ignorelist=${ignore})
    endforeach()
    add_executable(tavrona-fuzz-tape ${CMAKE_SOURCE_DIR}/tools/fuzz_tape.cpp)
    target_compile_options(tavrona-fuzz-tape PRIVATE -fsanitize=fuzzer
        -fsanitize-coverage-ignorelist=${ignore})
    target_link_options(tavrona-fuzz-tape PRIVATE -fsanitize=fuzzer)
    target_link_libraries(tavrona-fuzz-tape PRIVATE tavrona_soak_checks tavrona_tape)
    add_executable(tavrona-fuzz-state ${CMAKE_SOURCE_DIR}/tools/fuzz_state.cpp)
    target_compile_options(tavrona-fuzz-state PRIVATE -fsanitize=fuzzer
        -fsanitize-coverage-ignorelist=${ignore})
    target_link_options(tavrona-fuzz-state PRIVATE -fsanitize=fuzzer)
    target_link_libraries(tavrona-fuzz-state PRIVATE tavrona_headless_shell tavrona_tape)
    add_executable(tavrona-fuzz-levels ${CMAKE_SOURCE_DIR}/tools/fuzz_levels.cpp)
    target_compile_options(tavrona-fuzz-levels PRIVATE -fsanitize=fuzzer
        -fsanitize-coverage-ignorelist=${ignore})
    target_link_options(tavrona-fuzz-levels PRIVATE -fsanitize=fuzzer)
    target_link_libraries(tavrona-fuzz-levels PRIVATE tavrona_soak_checks)
    add_executable(tavrona-fuzz-settings ${CMAKE_SOURCE_DIR}/tools/fuzz_settings.cpp)
    target_compile_options(tavrona-fuzz-settings PRIVATE -fsanitize=fuzzer)
    target_link_options(tavrona-fuzz-settings PRIVATE -fsanitize=fuzzer)
    target_link_libraries(tavrona-fuzz-settings PRIVATE tavrona_shell)
endif()
