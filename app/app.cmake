# The playable game: the Win32 program when cross-building for Windows,
# otherwise the SDL2 port.
if(WIN32)
    include(app/app_win32.cmake)
else()
    include(app/app_sdl.cmake)
endif()
