# What the world tests link: the game core with the headless back buffer and a
# sound catalogue that records requests instead of playing them.
add_library(tavrona_test_support STATIC
    ${CMAKE_SOURCE_DIR}/tests/support/recording_sound.cpp)
target_link_libraries(tavrona_test_support PUBLIC tavrona_core tavrona_graph_headless GTest::gtest)
