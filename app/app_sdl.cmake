# The SDL2 port: the default `tavrona` program on every system but Windows.
find_package(SDL2 REQUIRED)
add_executable(tavrona app/main_sdl.cpp graphics/graph_sdl.cpp)
target_link_libraries(tavrona PRIVATE
    tavrona_core tavrona_sound tavrona_sound_sdl tavrona_sound_data SDL2::SDL2)
