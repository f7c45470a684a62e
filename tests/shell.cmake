# The shells' shared parts without a window: the settings file, the command
# line, the key bindings and the help screen's text.
add_executable(test_shell test_settings.cpp test_options.cpp test_helptext.cpp)
target_link_libraries(test_shell PRIVATE tavrona_shell GTest::gtest_main)
gtest_discover_tests(test_shell NO_PRETTY_VALUES)

add_executable(test_pause test_pause.cpp ${CMAKE_SOURCE_DIR}/app/pause.cpp)
target_link_libraries(test_pause PRIVATE tavrona_core tavrona_graph_headless GTest::gtest_main)
gtest_discover_tests(test_pause)

# The desktop shells' shared core over the headless back buffer and device.
add_executable(test_shell_core test_shell_core.cpp)
target_link_libraries(test_shell_core PRIVATE
    tavrona_shell_core tavrona_graph_headless tavrona_sound_headless GTest::gtest_main)
target_compile_definitions(test_shell_core PRIVATE TAVRONA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
gtest_discover_tests(test_shell_core)
