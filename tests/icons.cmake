# The kept application icons against the tool that makes them and the art
# they are made from.
add_executable(test_icons ${CMAKE_CURRENT_LIST_DIR}/test_icons.cpp)
target_include_directories(test_icons SYSTEM PRIVATE ${STB_INCLUDE_DIR})
target_compile_definitions(test_icons PRIVATE
    TAVRONA_ICONS_TOOL="$<TARGET_FILE:tavrona-icons>"
    TAVRONA_KEPT_ICONS="${CMAKE_SOURCE_DIR}/packaging/icons")
target_link_libraries(test_icons PRIVATE tavrona_sprites GTest::gtest_main)
add_dependencies(test_icons tavrona-icons)
gtest_discover_tests(test_icons)
