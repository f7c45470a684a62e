# Every tape in tests/tapes is a test of the whole game through the replay tool.
file(GLOB TAVRONA_TAPES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/tapes/*.tape)
# The tapes in tests/tapes/PACK/ play on the pack levels/PACK.tvl, or on
# tests/levels/PACK.tvl for a pack made only for the tests.
file(GLOB TAVRONA_PACK_TAPES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/tapes/*/*.tape)
foreach(tape ${TAVRONA_TAPES} ${TAVRONA_PACK_TAPES})
    get_filename_component(name ${tape} NAME_WE)
    get_filename_component(folder ${tape} DIRECTORY)
    get_filename_component(pack ${folder} NAME)
    set(levels "")
    if(NOT pack STREQUAL "tapes")
        set(levels -DLEVELS=${CMAKE_SOURCE_DIR}/levels/${pack}.tvl)
        if(NOT EXISTS ${CMAKE_SOURCE_DIR}/levels/${pack}.tvl)
            set(levels -DLEVELS=${CMAKE_SOURCE_DIR}/tests/levels/${pack}.tvl)
        endif()
        set(name ${pack}_${name})
    endif()
    add_test(NAME tape_${name}
        COMMAND ${CMAKE_COMMAND} -DREPLAY=$<TARGET_FILE:tavrona-replay> -DTAPE=${tape} ${levels}
                -P ${CMAKE_SOURCE_DIR}/tests/scripts/run_tape.cmake)
    set_tests_properties(tape_${name} PROPERTIES LABELS tape)
    # Its checkpoints hold and are up to date.
    add_test(NAME tape_stamped_${name}
        COMMAND ${CMAKE_COMMAND} -DREPLAY=$<TARGET_FILE:tavrona-replay> -DTAPE=${tape} ${levels}
                -P ${CMAKE_SOURCE_DIR}/tests/scripts/stamp_check.cmake)
    set_tests_properties(tape_stamped_${name} PROPERTIES LABELS tape)
endforeach()

add_executable(test_tape test_tape.cpp test_tape_play.cpp test_tape_runner.cpp)
target_link_libraries(test_tape PRIVATE
    tavrona_tape_recorder tavrona_headless_shell GTest::gtest_main)
target_compile_definitions(test_tape PRIVATE TAVRONA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
gtest_discover_tests(test_tape NO_PRETTY_VALUES)

# A malformed tape is refused with its line number and status 2, before any tick.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/bad.tape "# fine\n10 -\n5 RX\n")
add_test(NAME replay_bad_tape_message
    COMMAND ${CMAKE_COMMAND} -DREPLAY=$<TARGET_FILE:tavrona-replay>
            -DTAPE=${CMAKE_CURRENT_BINARY_DIR}/bad.tape -P ${CMAKE_SOURCE_DIR}/tests/scripts/check_bad_tape.cmake)

# The replay tool's options, bad input and failing outputs, and a WAV read back.
add_test(NAME replay_cases
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/scripts/replay_cases.sh
            $<TARGET_FILE:tavrona-replay> $<TARGET_FILE:tavrona-icons> ${CMAKE_SOURCE_DIR})

# --info's levels, deaths and verdict against the trace, on every tape and a table of odd ones.
find_program(TAVRONA_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH)
add_test(NAME replay_info
    COMMAND ${TAVRONA_PYTHON3} ${CMAKE_CURRENT_SOURCE_DIR}/test_info.py
            $<TARGET_FILE:tavrona-replay> ${CMAKE_SOURCE_DIR}/tests/tapes)
