// Every picture of the game: the frame sets of sprite_list.h as the build's
// pixel words (graphics/pixel.h), TRANSPARENT_PIXEL where nothing is drawn,
// back to back in one constant store, in that order.
#pragma once

#include <cstdint>

#include "graphics/pixel.h"
#include "graphics/sprite_list.h"

enum SpriteSet {
#define TAVRONA_SPRITE_ID(id, art, width, height, frames) id,
    TAVRONA_SPRITE_LIST(TAVRONA_SPRITE_ID)
#undef TAVRONA_SPRITE_ID
        SPR_COUNT
};

struct SPRITESET {
    const char* name;
    int32_t width;
    int32_t height;
    int32_t frames;
    const uint32_t* pixels;  // first pixel of frame 0
};

// The words of every set, summed from the list.
constexpr int SPRITE_STORE_PIXELS = 0
#define TAVRONA_SPRITE_PIXELS(id, art, width, height, frames) +(width) * (height) * (frames)
    TAVRONA_SPRITE_LIST(TAVRONA_SPRITE_PIXELS)
#undef TAVRONA_SPRITE_PIXELS
    ;

// The store is built while compiling, as one object; spriteStore names its
// words as a plain array.
struct SPRITESTORE {
    uint32_t pixels[SPRITE_STORE_PIXELS];
};
extern const SPRITESTORE spriteStoreImage;
inline constexpr const uint32_t (&spriteStore)[SPRITE_STORE_PIXELS] = spriteStoreImage.pixels;
extern const SPRITESET spriteSets[SPR_COUNT];

inline const uint32_t* SpriteFrame(int set, int frame) {
    const SPRITESET& s = spriteSets[set];
    return s.pixels + frame * s.width * s.height;
}
