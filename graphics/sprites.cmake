add_library(tavrona_sprites STATIC graphics/sprites.cpp)
