#include "graphics/sprites.h"

#include <utility>

#include "graphics/art/art.h"
#include "graphics/art/blocks.h"
#include "graphics/art/enemies.h"
#include "graphics/art/hero.h"
#include "graphics/art/items.h"

namespace {

// In store order; each entry also names its set, so a misplaced line is caught.
constexpr ARTSET ART_SETS[SPR_COUNT] = {
    ART_SET_SMALL_HERO, ART_SET_BIG_HERO,     ART_SET_GROUND,         ART_SET_STONE,
    ART_SET_PIPE_BODY,  ART_SET_PIPE_TOP,     ART_SET_BRICK,          ART_SET_QUESTION,
    ART_SET_USED_BLOCK, ART_SET_FUNGUS_DEMON, ART_SET_TORTOISE_DEMON, ART_SET_FLY_TORTOISE_DEMON,
    ART_SET_CLIP_DEMON, ART_SET_BEETLE_DEMON, ART_SET_FUNGUS,         ART_SET_STAR,
    ART_SET_COIN,       ART_SET_FLOWER,       ART_SET_BULLET,         ART_SET_DEBRIS,
};

enum ArtFault {
    ARTFAULT_NONE,
    ARTFAULT_SET_ORDER,        // the entry fills another set than its place in the list
    ARTFAULT_ROW_COUNT,        // rows != frames * height (row holds the count found)
    ARTFAULT_ROW_WIDTH,        // a row is not `width` characters (column holds its length)
    ARTFAULT_UNKNOWN_KEY,      // a character that is neither '.' nor in the palette
    ARTFAULT_BAD_INK,          // palette entry (row) is '.', a repeated key or not 0x00RRGGBB
    ARTFAULT_HERO_KEY_COLOUR,  // hero ink (row) is not a key colour, or another set uses one
};

struct ARTFAULTAT {
    ArtFault fault;
    int frame;
    int row;  // within the frame; for palette faults the palette entry
    int column;
};

constexpr bool IsHeroSet(int set) {
    return set == SPR_SMALL_HERO || set == SPR_BIG_HERO;
}

constexpr bool IsHeroKeyColour(uint32_t c) {
    return c == INK_HERO_AMBER || c == INK_HERO_RED || c == INK_HERO_OLIVE;
}

constexpr int TextLength(const char* s) {
    int n = 0;
    while (s[n] != '\0')
        ++n;
    return n;
}

constexpr int InkIndex(const ARTSET& a, char key) {
    for (int i = 0; i < a.inkCount; ++i) {
        if (a.inks[i].key == key) return i;
    }
    return -1;
}

constexpr ARTFAULTAT FindFault(int set) {
    const ARTSET& a = ART_SETS[set];
    if (a.set != set) return {ARTFAULT_SET_ORDER, 0, 0, 0};
    for (int i = 0; i < a.inkCount; ++i) {
        const ARTINK& ink = a.inks[i];
        if (ink.key == '.' || InkIndex(a, ink.key) != i || (ink.colour >> 24) != 0) {
            return {ARTFAULT_BAD_INK, 0, i, 0};
        }
        if (IsHeroKeyColour(ink.colour) != IsHeroSet(set)) {
            return {ARTFAULT_HERO_KEY_COLOUR, 0, i, 0};
        }
    }
    if (a.rowCount != a.frames * a.height) return {ARTFAULT_ROW_COUNT, 0, a.rowCount, 0};
    for (int r = 0; r < a.rowCount; ++r) {
        const char* row = a.rows[r];
        const int length = TextLength(row);
        if (length != a.width) return {ARTFAULT_ROW_WIDTH, r / a.height, r % a.height, length};
        for (int c = 0; c < length; ++c) {
            if (row[c] != '.' && InkIndex(a, row[c]) < 0) {
                return {ARTFAULT_UNKNOWN_KEY, r / a.height, r % a.height, c};
            }
        }
    }
    return {ARTFAULT_NONE, 0, 0, 0};
}

// A faulty grid fails to compile here, and the compiler's message names the
// set, the fault and where it is in this template's arguments.
template <SpriteSet SET, ArtFault FAULT, int FRAME, int ROW, int COLUMN>
struct ARTGRIDCHECK {
    static_assert(FAULT == ARTFAULT_NONE,
                  "malformed picture grid: see ARTGRIDCHECK<set, fault, frame, row, column>");
    static constexpr bool ok = FAULT == ARTFAULT_NONE;
};

template <int SET>
constexpr bool GridIsSound() {
    constexpr ARTFAULTAT f = FindFault(SET);
    return ARTGRIDCHECK<SpriteSet(SET), f.fault, f.frame, f.row, f.column>::ok;
}

template <int... SETS>
constexpr bool GridsAreSound(std::integer_sequence<int, SETS...>) {
    return (GridIsSound<SETS>() && ...);
}

static_assert(GridsAreSound(std::make_integer_sequence<int, SPR_COUNT>{}));

constexpr int SetPixels(int set) {
    return ART_SETS[set].width * ART_SETS[set].height * ART_SETS[set].frames;
}

constexpr int SetOffset(int set) {
    int offset = 0;
    for (int s = 0; s < set; ++s)
        offset += SetPixels(s);
    return offset;
}

static_assert(SetOffset(SPR_COUNT) == SPRITE_STORE_PIXELS,
              "the frame sets do not add up to the size of the store");

struct STOREIMAGE {
    uint32_t pixels[SPRITE_STORE_PIXELS];
};

constexpr STOREIMAGE BuildStore() {
    STOREIMAGE image{};
    int at = 0;
    for (const ARTSET& a : ART_SETS) {
        for (int r = 0; r < a.rowCount; ++r) {
            for (int c = 0; c < a.width; ++c) {
                // Unknown keys were rejected above; the guard only keeps a
                // faulty grid from adding a second, less helpful error.
                const int ink = InkIndex(a, a.rows[r][c]);
                image.pixels[at++] = ink < 0 ? TRANSPARENT_PIXEL : a.inks[ink].colour;
            }
        }
    }
    return image;
}

constexpr STOREIMAGE STORE_IMAGE = BuildStore();

constexpr SPRITESET SetEntry(SpriteSet set) {
    const ARTSET& a = ART_SETS[set];
    return SPRITESET{a.name, a.width, a.height, a.frames, spriteStore + SetOffset(set)};
}

}  // namespace

// The store has to be a plain array, so its initialiser is spelled out one
// word at a time; these macros write out 64, 256, 1024 and 4096 of them.
#define STORE_PX1(i) STORE_IMAGE.pixels[i],
#define STORE_PX4(i) STORE_PX1(i) STORE_PX1(i + 1) STORE_PX1(i + 2) STORE_PX1(i + 3)
#define STORE_PX16(i) STORE_PX4(i) STORE_PX4(i + 4) STORE_PX4(i + 8) STORE_PX4(i + 12)
#define STORE_PX64(i) STORE_PX16(i) STORE_PX16(i + 16) STORE_PX16(i + 32) STORE_PX16(i + 48)
#define STORE_PX256(i) STORE_PX64(i) STORE_PX64(i + 64) STORE_PX64(i + 128) STORE_PX64(i + 192)
#define STORE_PX1024(i) \
    STORE_PX256(i) STORE_PX256(i + 256) STORE_PX256(i + 512) STORE_PX256(i + 768)
#define STORE_PX4096(i) \
    STORE_PX1024(i) STORE_PX1024(i + 1024) STORE_PX1024(i + 2048) STORE_PX1024(i + 3072)

// 3 * 4096 + 1024 + 3 * 256 + 3 * 64 words; a store of another size must
// change this list (too many words would not compile, too few would).
static_assert(3 * 4096 + 1024 + 3 * 256 + 3 * 64 == SPRITE_STORE_PIXELS);

const uint32_t spriteStore[SPRITE_STORE_PIXELS] = {
    STORE_PX4096(0) STORE_PX4096(4096) STORE_PX4096(8192) STORE_PX1024(12288) STORE_PX256(13312)
        STORE_PX256(13568) STORE_PX256(13824) STORE_PX64(14080) STORE_PX64(14144)
            STORE_PX64(14208)};

#undef STORE_PX4096
#undef STORE_PX1024
#undef STORE_PX256
#undef STORE_PX64
#undef STORE_PX16
#undef STORE_PX4
#undef STORE_PX1

const SPRITESET spriteSets[SPR_COUNT] = {
    SetEntry(SPR_SMALL_HERO),   SetEntry(SPR_BIG_HERO),       SetEntry(SPR_GROUND),
    SetEntry(SPR_STONE),        SetEntry(SPR_PIPE_BODY),      SetEntry(SPR_PIPE_TOP),
    SetEntry(SPR_BRICK),        SetEntry(SPR_QUESTION),       SetEntry(SPR_USED_BLOCK),
    SetEntry(SPR_FUNGUS_DEMON), SetEntry(SPR_TORTOISE_DEMON), SetEntry(SPR_FLY_TORTOISE_DEMON),
    SetEntry(SPR_CLIP_DEMON),   SetEntry(SPR_BEETLE_DEMON),   SetEntry(SPR_FUNGUS),
    SetEntry(SPR_STAR),         SetEntry(SPR_COIN),           SetEntry(SPR_FLOWER),
    SetEntry(SPR_BULLET),       SetEntry(SPR_DEBRIS),
};
