add_library(tavrona_contact_sheet STATIC
    ${CMAKE_CURRENT_LIST_DIR}/contact_sheet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/png_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stb_impl.cpp)
target_include_directories(tavrona_contact_sheet SYSTEM PRIVATE ${STB_INCLUDE_DIR})
target_link_libraries(tavrona_contact_sheet PUBLIC tavrona_sprites tavrona_font)
