# The playable game: the Win32 program when cross-building for Windows, the
# WebAssembly module in the browser build, otherwise the SDL2 port.
if(WIN32)
    include(app/app_win32.cmake)
elseif(TAVRONA_WEB)
    include(app/app_web.cmake)
else()
    include(app/app_sdl.cmake)
endif()
