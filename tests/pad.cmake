# Pads and keyboard as one key mask: the pure mapping, the shell's key
# handling and virtual SDL pads (no display needed).
if(TARGET tavrona_input_sdl)
    add_executable(test_padmask test_padmask.cpp)
    target_link_libraries(test_padmask PRIVATE tavrona_input_sdl GTest::gtest_main)
    gtest_discover_tests(test_padmask NO_PRETTY_VALUES)
endif()
