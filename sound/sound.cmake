# tavrona_sound: the channel list, the mixing arithmetic and the catalogue.
# A program links it with exactly one device backend library.
add_library(tavrona_sound STATIC sound/mixer.cpp sound/soundman.cpp)
add_library(tavrona_sound_headless STATIC sound/sound_headless.cpp)
