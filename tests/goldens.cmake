# Golden checksums of the whole-game tapes. They write every frame, which is
# slow under the sanitizers; the plain build runs them, and the tapes' own
# expectations run everywhere.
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
