// The game's frame sets, in one place. Everything that names a set follows this list: the
// SpriteSet ids, the order and offsets of the sets in the constant store, the store's size
// and the table of sets (sprites.h, sprites.cpp).
//
// X(id, art, width, height, frames): the id the game draws it by, the ARTSET in
// graphics/art/*.h that holds its grids and name, and its shape, which sprites.cpp checks
// against the art while compiling. The store is laid out in this order.
//
// Adding a set: a line here and its art (a grid and a MakeArtSet line in graphics/art/).
#pragma once

#define TAVRONA_SPRITE_LIST(X)                                       \
    /* stand, walk 1-3, jump, defeated (faces viewer) */             \
    X(SPR_SMALL_HERO, ART_SET_SMALL_HERO, 16, 16, 6)                 \
    /* stand, walk 1-3, jump */                                      \
    X(SPR_BIG_HERO, ART_SET_BIG_HERO, 16, 32, 5)                     \
    X(SPR_GROUND, ART_SET_GROUND, 16, 16, 1)                         \
    X(SPR_STONE, ART_SET_STONE, 16, 16, 1)                           \
    X(SPR_PIPE_BODY, ART_SET_PIPE_BODY, 32, 16, 1)                   \
    X(SPR_PIPE_TOP, ART_SET_PIPE_TOP, 32, 16, 1)                     \
    X(SPR_BRICK, ART_SET_BRICK, 16, 16, 1)                           \
    /* bright to dark */                                             \
    X(SPR_QUESTION, ART_SET_QUESTION, 16, 16, 3)                     \
    X(SPR_USED_BLOCK, ART_SET_USED_BLOCK, 16, 16, 1)                 \
    /* walk 0, walk 1, flattened */                                  \
    X(SPR_FUNGUS_DEMON, ART_SET_FUNGUS_DEMON, 16, 16, 3)             \
    /* walk 0, walk 1, shell; faces left */                          \
    X(SPR_TORTOISE_DEMON, ART_SET_TORTOISE_DEMON, 16, 24, 3)         \
    /* wing positions; faces left */                                 \
    X(SPR_FLY_TORTOISE_DEMON, ART_SET_FLY_TORTOISE_DEMON, 16, 24, 2) \
    /* mouth closed, open */                                         \
    X(SPR_CLIP_DEMON, ART_SET_CLIP_DEMON, 16, 24, 2)                 \
    /* walk 0, walk 1, shell; faces left */                          \
    X(SPR_BEETLE_DEMON, ART_SET_BEETLE_DEMON, 16, 16, 3)             \
    X(SPR_FUNGUS, ART_SET_FUNGUS, 16, 16, 1)                         \
    /* bright, dim */                                                \
    X(SPR_STAR, ART_SET_STAR, 16, 16, 2)                             \
    /* 3 shadings, then full face, edge-on, thin line */             \
    X(SPR_COIN, ART_SET_COIN, 16, 16, 6)                             \
    X(SPR_FLOWER, ART_SET_FLOWER, 16, 16, 2)                         \
    /* rotation steps */                                             \
    X(SPR_BULLET, ART_SET_BULLET, 8, 8, 4)                           \
    X(SPR_DEBRIS, ART_SET_DEBRIS, 8, 8, 1)
