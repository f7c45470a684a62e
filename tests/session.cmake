# A session as the desktop shells run it, over the headless singletons: a
# tape shown again, and recordings, also on a full disk.
if(TARGET tavrona_session)
    add_executable(test_session test_session.cpp)
    target_link_libraries(test_session PRIVATE tavrona_session tavrona_headless_shell GTest::gtest_main)
    target_compile_definitions(test_session PRIVATE TAVRONA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    gtest_discover_tests(test_session)
endif()

# The timer's splits over whole-game tapes, and the splits file.
if(TARGET tavrona_splits)
    add_executable(test_splits test_splits.cpp)
    target_link_libraries(test_splits PRIVATE tavrona_splits tavrona_headless_shell GTest::gtest_main)
    target_compile_definitions(test_splits PRIVATE TAVRONA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    gtest_discover_tests(test_splits)
endif()
