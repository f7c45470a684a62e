// Every picture of the game: 20 frame sets of 0x00RRGGBB / TRANSPARENT_PIXEL
// words, back to back in one constant store, in this order.
#pragma once

#include <cstdint>

constexpr uint32_t TRANSPARENT_PIXEL = 0xFF000000u;

enum SpriteSet {
    SPR_SMALL_HERO,          // 16x16 x6: stand, walk 1-3, jump, defeated (faces viewer)
    SPR_BIG_HERO,            // 16x32 x5: stand, walk 1-3, jump
    SPR_GROUND,              // 16x16 x1
    SPR_STONE,               // 16x16 x1
    SPR_PIPE_BODY,           // 32x16 x1
    SPR_PIPE_TOP,            // 32x16 x1
    SPR_BRICK,               // 16x16 x1
    SPR_QUESTION,            // 16x16 x3: bright to dark
    SPR_USED_BLOCK,          // 16x16 x1
    SPR_FUNGUS_DEMON,        // 16x16 x3: walk 0, walk 1, flattened
    SPR_TORTOISE_DEMON,      // 16x24 x3: walk 0, walk 1, shell; faces left
    SPR_FLY_TORTOISE_DEMON,  // 16x24 x2: wing positions; faces left
    SPR_CLIP_DEMON,          // 16x24 x2: mouth closed, open
    SPR_BEETLE_DEMON,        // 16x16 x3: walk 0, walk 1, shell; faces left
    SPR_FUNGUS,              // 16x16 x1
    SPR_STAR,                // 16x16 x2: bright, dim
    SPR_COIN,                // 16x16 x6: 3 shadings, then full face, edge-on, thin line
    SPR_FLOWER,              // 16x16 x2
    SPR_BULLET,              // 8x8 x4: rotation steps
    SPR_DEBRIS,              // 8x8 x1
    SPR_COUNT
};

struct SPRITESET {
    const char* name;
    int32_t width;
    int32_t height;
    int32_t frames;
    const uint32_t* pixels;  // first pixel of frame 0
};

constexpr int SPRITE_STORE_PIXELS = 14272;  // 57,088 bytes
extern const uint32_t spriteStore[SPRITE_STORE_PIXELS];
extern const SPRITESET spriteSets[SPR_COUNT];

inline const uint32_t* SpriteFrame(int set, int frame) {
    const SPRITESET& s = spriteSets[set];
    return s.pixels + frame * s.width * s.height;
}
