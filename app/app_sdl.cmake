# The SDL2 port: the default `tavrona` program on every system but Windows.
find_package(SDL2 REQUIRED)
# The window waits for the wake-up SDL sends it through the X server before
# it is destroyed (app/main_sdl.cpp).
find_package(X11 REQUIRED)
# Pads as key bits, free of SDL; and the shell's input on top of it, apart
# from the shell so that tests can drive it with virtual pads.
add_library(tavrona_padmask STATIC app/padmask.cpp)
add_library(tavrona_input_sdl STATIC app/input_sdl.cpp)
target_link_libraries(tavrona_input_sdl PUBLIC tavrona_padmask tavrona_shell SDL2::SDL2)
add_executable(tavrona app/main_sdl.cpp graphics/graph_sdl.cpp)
target_link_libraries(tavrona PRIVATE
    tavrona_core tavrona_shell tavrona_session tavrona_shell_core tavrona_sound tavrona_sound_sdl tavrona_sound_data tavrona_input_sdl
    SDL2::SDL2 X11::X11)
