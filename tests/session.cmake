# A session as the desktop shells run it, over the headless singletons: a
# tape shown again, and recordings, also on a full disk.
if(TARGET tavrona_session)
    add_executable(test_session test_session.cpp)
    target_link_libraries(test_session PRIVATE tavrona_session tavrona_headless_shell GTest::gtest_main)
    target_compile_definitions(test_session PRIVATE TAVRONA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    gtest_discover_tests(test_session)
endif()
