# The SDL back buffer's presentation, on SDL's dummy video driver (no
# display needed): what is shown again and what is not.
if(TARGET tavrona)
    add_executable(test_present test_present.cpp ${CMAKE_SOURCE_DIR}/graphics/graph_sdl.cpp)
    target_link_libraries(test_present PRIVATE tavrona_core SDL2::SDL2 GTest::gtest_main)
    gtest_discover_tests(test_present)
endif()
