add_executable(test_sprites ${CMAKE_CURRENT_LIST_DIR}/test_sprites.cpp)
# stb_image reads the contact sheet back; SYSTEM keeps its warnings out of ours.
target_include_directories(test_sprites SYSTEM PRIVATE ${STB_INCLUDE_DIR})
target_link_libraries(test_sprites PRIVATE tavrona_sprites tavrona_contact_sheet GTest::gtest_main)
gtest_discover_tests(test_sprites)
