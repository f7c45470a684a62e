# The icon generator runs on the build machine only: its PNGs and .ico are kept in
# packaging/icons/, so cross builds and packaging never need it.
if(NOT CMAKE_CROSSCOMPILING)
    add_executable(tavrona-icons ${CMAKE_CURRENT_LIST_DIR}/make_icons.cpp)
    target_include_directories(tavrona-icons SYSTEM PRIVATE ${STB_INCLUDE_DIR})
    # tavrona_contact_sheet carries the one stb_image_write implementation.
    target_link_libraries(tavrona-icons PRIVATE tavrona_sprites tavrona_contact_sheet)

    # After changing the hero's standing frame: rewrite the kept icons, review
    # them and commit them.
    add_custom_target(update-icons
        COMMAND tavrona-icons ${CMAKE_SOURCE_DIR}/packaging/icons
        COMMENT "Writing packaging/icons/*.png and tavrona.ico"
        VERBATIM)
endif()
