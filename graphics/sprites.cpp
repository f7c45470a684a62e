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
#define TAVRONA_SPRITE_ART(id, art, width, height, frames) art,
    TAVRONA_SPRITE_LIST(TAVRONA_SPRITE_ART)
#undef TAVRONA_SPRITE_ART
};

// The shapes the list gives, which the header sized the store by.
struct LISTSHAPE {
    int width;
    int height;
    int frames;
};
constexpr LISTSHAPE LIST_SHAPES[SPR_COUNT] = {
#define TAVRONA_SPRITE_SHAPE(id, art, width, height, frames) {width, height, frames},
    TAVRONA_SPRITE_LIST(TAVRONA_SPRITE_SHAPE)
#undef TAVRONA_SPRITE_SHAPE
};

enum ArtFault {
    ARTFAULT_NONE,
    ARTFAULT_SET_ORDER,        // the entry fills another set than its place in the list
    ARTFAULT_SHAPE,            // width, height or frames differ from the list's line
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
    const LISTSHAPE& listed = LIST_SHAPES[set];
    if (a.width != listed.width || a.height != listed.height || a.frames != listed.frames) {
        return {ARTFAULT_SHAPE, 0, 0, 0};
    }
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

constexpr SPRITESTORE BuildStore() {
    SPRITESTORE image{};
    int at = 0;
    for (const ARTSET& a : ART_SETS) {
        for (int r = 0; r < a.rowCount; ++r) {
            for (int c = 0; c < a.width; ++c) {
                // Unknown keys were rejected above; the guard only keeps a
                // faulty grid from adding a second, less helpful error.
                const int ink = InkIndex(a, a.rows[r][c]);
                image.pixels[at++] = ink < 0 ? TRANSPARENT_PIXEL : Pixel(a.inks[ink].colour);
            }
        }
    }
    return image;
}

constexpr SPRITESET SetEntry(SpriteSet set) {
    const ARTSET& a = ART_SETS[set];
    return SPRITESET{a.name, a.width, a.height, a.frames, spriteStore + SetOffset(set)};
}

}  // namespace

// Built while compiling: the store lands in read-only data, set up before
// any code runs.
constexpr SPRITESTORE spriteStoreImage = BuildStore();

const SPRITESET spriteSets[SPR_COUNT] = {
#define TAVRONA_SPRITE_ENTRY(id, art, width, height, frames) SetEntry(id),
    TAVRONA_SPRITE_LIST(TAVRONA_SPRITE_ENTRY)
#undef TAVRONA_SPRITE_ENTRY
};
