# Golden checksums of the whole-game tapes. Sanitizer builds place objects at
# other addresses, which changes the order of the update pass and so the
# object counts in the trace; the goldens belong to the plain build.
if(NOT TAVRONA_SANITIZE)
    file(GLOB TAVRONA_GOLDENS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/golden/*.golden)
    foreach(golden ${TAVRONA_GOLDENS})
        get_filename_component(name ${golden} NAME_WE)
        add_test(NAME golden_${name}
            COMMAND ${CMAKE_COMMAND} -DREPLAY=$<TARGET_FILE:tavrona-replay>
                    -DTAPE=${CMAKE_SOURCE_DIR}/tests/tapes/${name}.tape -DGOLDEN=${golden}
                    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/golden/${name}
                    -P ${CMAKE_SOURCE_DIR}/tests/scripts/golden.cmake)
        set_tests_properties(golden_${name} PROPERTIES LABELS golden)
    endforeach()
endif()
