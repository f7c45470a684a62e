add_library(tavrona_font STATIC graphics/font.cpp)
