# The sound subsystem's tests: the mixer and catalogue on the headless device, the threads,
# and the built-in sounds.
add_executable(test_sound
    ${CMAKE_CURRENT_SOURCE_DIR}/test_sound_mixer.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/test_sound_thread.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/test_sound_data.cpp)
target_link_libraries(test_sound PRIVATE tavrona_sound_headless tavrona_sound_data GTest::gtest_main)
target_compile_definitions(test_sound PRIVATE
    TAVRONA_SYNTH_PATH="$<TARGET_FILE:tavrona-synth>"
    TAVRONA_SOUND_DATA_DIR="${CMAKE_SOURCE_DIR}/sound/data")
add_dependencies(test_sound tavrona-synth)
gtest_discover_tests(test_sound NO_PRETTY_VALUES PROPERTIES TIMEOUT 120)

# The thread test again under ThreadSanitizer, with the sound sources compiled in directly so
# that they are instrumented too. It cannot share a build with the address sanitizer.
if(NOT TAVRONA_SANITIZE)
    find_package(Threads REQUIRED)
    add_executable(test_sound_tsan
        ${CMAKE_SOURCE_DIR}/sound/mixer.cpp
        ${CMAKE_SOURCE_DIR}/sound/soundman.cpp
        ${CMAKE_SOURCE_DIR}/sound/sound_headless.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/test_sound_thread.cpp)
    target_compile_options(test_sound_tsan PRIVATE -fsanitize=thread -g)
    target_link_options(test_sound_tsan PRIVATE -fsanitize=thread)
    target_link_libraries(test_sound_tsan PRIVATE GTest::gtest_main Threads::Threads)
    gtest_discover_tests(test_sound_tsan TEST_PREFIX tsan. PROPERTIES TIMEOUT 300
        ENVIRONMENT "TSAN_OPTIONS=halt_on_error=1")
endif()

# The game and the headless device together: what a player would hear.
add_executable(test_sound_e2e ${CMAKE_CURRENT_SOURCE_DIR}/test_sound_e2e.cpp)
target_link_libraries(test_sound_e2e PRIVATE tavrona_headless_shell GTest::gtest_main)
gtest_discover_tests(test_sound_e2e NO_PRETTY_VALUES)

# The sound report (tools/sound_report.py, numpy) on signals with known answers, then its
# targets on the committed sounds and on the whole-game tape with every power. Debian's own
# python3 first: that is where python3-numpy installs.
find_program(TAVRONA_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(TAVRONA_PYTHON3 python3)
add_test(NAME sound_report_measures
    COMMAND ${TAVRONA_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/test_sound_report.py)
# Both whole-game tapes: the powered-up run has the most effects at once, the small one the
# most jumps over the quiet parts.
foreach(tape playthrough_power playthrough_small)
    add_test(NAME sound_targets.${tape}
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/scripts/sound_targets.sh ${TAVRONA_PYTHON3}
                $<TARGET_FILE:tavrona-synth> $<TARGET_FILE:tavrona-replay>
                $<TARGET_FILE:tavrona-sound-parts> ${CMAKE_SOURCE_DIR}/tests/tapes/${tape}.tape
                ${CMAKE_SOURCE_DIR}/sound/data ${CMAKE_SOURCE_DIR}/tools/sound_report.py)
    set_tests_properties(sound_targets.${tape} PROPERTIES TIMEOUT 300)
endforeach()
