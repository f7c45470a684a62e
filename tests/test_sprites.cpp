/*
 * Checks the sprite pixels as data, then the contact sheet picture made from them. The store tests
 * compare spriteSets and spriteStore with tables of expected shapes, clear areas, standing frames
 * and differing frames, reading single pixels through Pixel and whole frames through SpriteFrame.
 * Pixel relies on the width stored for the set, so when the shape test fails, failures in the
 * others may have the same cause. The sheet test writes a PNG to a temporary folder, loads it
 * again and compares it with the same store.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <set>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include "graphics/art/art.h"
#include "graphics/sprites.h"
#include "tests/support/temp_dir.h"
#include "tools/contact_sheet.h"

namespace {

bool IsKeyColour(uint32_t p) {
    return p == INK_HERO_AMBER || p == INK_HERO_RED || p == INK_HERO_OLIVE;
}
// Bit 31 alone decides. That is enough because EveryPixelIsOpaqueOrExactlyTheTransparentWord holds
// each word to a zero top byte or to TRANSPARENT_PIXEL, with nothing half clear between.
bool IsTransparent(uint32_t p) {
    return (p & 0x80000000u) != 0;
}

// Rows follow one another without padding: in a set 16 wide, (3, 2) is word 2 * 16 + 3 = 35 of the
// frame. Nothing checks the range, and x equal to the width would silently read the start of the
// next row, so callers must stay inside the box.
uint32_t Pixel(int set, int frame, int x, int y) {
    return SpriteFrame(set, frame)[y * spriteSets[set].width + x];
}

struct SETSHAPE {
    int set;
    const char* name;
    int width;
    int height;
    int frames;
};

// The boxes of the classes that show these sets; the store is laid out in this order.
const SETSHAPE SET_SHAPES[] = {
    {SPR_SMALL_HERO, "small hero", 16, 16, 6},
    {SPR_BIG_HERO, "big hero", 16, 32, 5},
    {SPR_GROUND, "ground", 16, 16, 1},
    {SPR_STONE, "stone", 16, 16, 1},
    {SPR_PIPE_BODY, "pipe body", 32, 16, 1},
    {SPR_PIPE_TOP, "pipe top", 32, 16, 1},
    {SPR_BRICK, "brick", 16, 16, 1},
    {SPR_QUESTION, "question", 16, 16, 3},
    {SPR_USED_BLOCK, "used block", 16, 16, 1},
    {SPR_FUNGUS_DEMON, "fungus demon", 16, 16, 3},
    {SPR_TORTOISE_DEMON, "tortoise demon", 16, 24, 3},
    {SPR_FLY_TORTOISE_DEMON, "fly tortoise demon", 16, 24, 2},
    {SPR_CLIP_DEMON, "clip demon", 16, 24, 2},
    {SPR_BEETLE_DEMON, "beetle demon", 16, 16, 3},
    {SPR_FUNGUS, "fungus", 16, 16, 1},
    {SPR_STAR, "star", 16, 16, 2},
    {SPR_COIN, "coin", 16, 16, 6},
    {SPR_FLOWER, "flower", 16, 16, 2},
    {SPR_BULLET, "bullet", 8, 8, 4},
    {SPR_DEBRIS, "debris", 8, 8, 1},
};

// Walks the table with a running offset. The small hero takes 16 * 16 * 6 = 1536 words, so the big
// hero must start at word 1536, and its 16 * 32 * 5 = 2560 words put the ground at 4096. A gap, an
// overlap or two swapped sets breaks the pointer comparison.
TEST(SpriteStore, SetsHaveTheirShapesAndLieBackToBackInOrder) {
    static_assert(sizeof(spriteStore) == 57088, "the store is 14,272 words");
    ASSERT_EQ(std::size(SET_SHAPES), static_cast<size_t>(SPR_COUNT));
    int offset = 0;
    for (const SETSHAPE& want : SET_SHAPES) {
        SCOPED_TRACE(want.name);
        const SPRITESET& s = spriteSets[want.set];
        ASSERT_NE(s.name, nullptr);
        EXPECT_STREQ(s.name, want.name);
        EXPECT_EQ(s.width, want.width);
        EXPECT_EQ(s.height, want.height);
        EXPECT_EQ(s.frames, want.frames);
        EXPECT_EQ(s.pixels, spriteStore + offset);
        offset += want.width * want.height * want.frames;
    }
    // After the last row the sum must be the whole store, 14,272 words, so none are left over at
    // the end.
    EXPECT_EQ(offset, SPRITE_STORE_PIXELS);
}

TEST(SpriteStore, EveryPixelIsOpaqueOrExactlyTheTransparentWord) {
    for (int i = 0; i < SPRITE_STORE_PIXELS; ++i) {
        const uint32_t p = spriteStore[i];
        ASSERT_TRUE((p >> 24) == 0 || p == TRANSPARENT_PIXEL)
            << "word " << i << " is 0x" << std::hex << p;
    }
}

TEST(SpriteStore, NoFrameIsBlank) {
    for (int set = 0; set < SPR_COUNT; ++set) {
        const SPRITESET& s = spriteSets[set];
        for (int f = 0; f < s.frames; ++f) {
            const uint32_t* p = SpriteFrame(set, f);
            int opaque = 0;
            for (int i = 0; i < s.width * s.height; ++i)
                opaque += !IsTransparent(p[i]);
            EXPECT_GT(opaque, 0) << s.name << " frame " << f;
        }
    }
}

// Rectangles [x0, x1) x [y0, y1) that must be clear, because the game draws
// the box larger than the picture there.
struct CLEARAREA {
    const char* what;
    int set;
    int frame;
    // The order is both x bounds, then both y bounds, not two corners: 30, 32, 0, 16 means columns
    // 30 and 31 of rows 0 to 15.
    int x0, x1, y0, y1;
};

// The pipe body is clear over its full height at both sides, which leaves 28 of 32 columns for the
// shaft, while the pipe top need only be clear at the ends of row 15. Tortoise frame 2 must fit
// its picture in the lower 14 of 24 rows.
const CLEARAREA CLEAR_AREAS[] = {
    {"pipe body, left columns", SPR_PIPE_BODY, 0, 0, 2, 0, 16},
    {"pipe body, right columns", SPR_PIPE_BODY, 0, 30, 32, 0, 16},
    {"pipe top, bottom row left end", SPR_PIPE_TOP, 0, 0, 2, 15, 16},
    {"pipe top, bottom row right end", SPR_PIPE_TOP, 0, 30, 32, 15, 16},
    {"tortoise shell, top rows", SPR_TORTOISE_DEMON, 2, 0, 16, 0, 10},
};

TEST(SpriteStore, AreasOutsideThePictureAreTransparent) {
    for (const CLEARAREA& a : CLEAR_AREAS) {
        for (int y = a.y0; y < a.y1; ++y) {
            for (int x = a.x0; x < a.x1; ++x) {
                EXPECT_EQ(Pixel(a.set, a.frame, x, y), TRANSPARENT_PIXEL)
                    << a.what << " at (" << x << ", " << y << ")";
            }
        }
    }
}

// Only transparency is compared, column by column, between the top's last row and the body's
// first; colours may differ. A column opaque in one and clear in the other would leave a step in
// the pipe's outline.
TEST(SpriteStore, PipeTopMeetsTheShaftBelowIt) {
    for (int x = 0; x < 32; ++x) {
        EXPECT_EQ(IsTransparent(Pixel(SPR_PIPE_TOP, 0, x, 15)),
                  IsTransparent(Pixel(SPR_PIPE_BODY, 0, x, 0)))
            << "column " << x;
    }
}

// Frames of things that stand on the ground: the bottom row of the box is
// where the feet (or the shell) meet the floor, so it must not be empty.
struct STANDINGFRAME {
    int set;
    int frame;
};

const STANDINGFRAME STANDING_FRAMES[] = {
    {SPR_SMALL_HERO, 0},     {SPR_SMALL_HERO, 1},     {SPR_SMALL_HERO, 2},
    {SPR_SMALL_HERO, 3},     {SPR_BIG_HERO, 0},       {SPR_BIG_HERO, 1},
    {SPR_BIG_HERO, 2},       {SPR_BIG_HERO, 3},       {SPR_FUNGUS_DEMON, 0},
    {SPR_FUNGUS_DEMON, 1},   {SPR_FUNGUS_DEMON, 2},   {SPR_TORTOISE_DEMON, 0},
    {SPR_TORTOISE_DEMON, 1}, {SPR_TORTOISE_DEMON, 2}, {SPR_BEETLE_DEMON, 0},
    {SPR_BEETLE_DEMON, 1},   {SPR_BEETLE_DEMON, 2},   {SPR_FUNGUS, 0},
};

TEST(SpriteStore, StandingFramesReachTheBottomRow) {
    for (const STANDINGFRAME& f : STANDING_FRAMES) {
        const SPRITESET& s = spriteSets[f.set];
        bool touches = false;
        for (int x = 0; x < s.width; ++x)
            touches |= !IsTransparent(Pixel(f.set, f.frame, x, s.height - 1));
        EXPECT_TRUE(touches) << s.name << " frame " << f.frame << " floats above its box";
    }
}

// The hero is recoloured at run time by swapping exactly these three values,
// so any other colour in its frames would stay unchanged in the fire and
// star forms, and a key colour anywhere else would be swapped by mistake if
// that code were ever shared.
TEST(SpriteStore, HeroFramesUseExactlyTheThreeKeyColours) {
    for (int set : {SPR_SMALL_HERO, SPR_BIG_HERO}) {
        const SPRITESET& s = spriteSets[set];
        for (int f = 0; f < s.frames; ++f) {
            // Starts empty for each frame, so every frame must hold all three keys by itself and
            // cannot borrow one from its neighbour.
            std::set<uint32_t> seen;
            const uint32_t* p = SpriteFrame(set, f);
            for (int i = 0; i < s.width * s.height; ++i) {
                if (IsTransparent(p[i])) continue;
                EXPECT_TRUE(IsKeyColour(p[i]))
                    << s.name << " frame " << f << " pixel " << i << " is 0x" << std::hex << p[i];
                seen.insert(p[i]);
            }
            for (uint32_t key : {INK_HERO_AMBER, INK_HERO_RED, INK_HERO_OLIVE}) {
                EXPECT_EQ(seen.count(key), 1u)
                    << s.name << " frame " << f << " lacks 0x" << std::hex << key;
            }
        }
    }
}

TEST(SpriteStore, NoOtherSetUsesAHeroKeyColour) {
    for (int set = 0; set < SPR_COUNT; ++set) {
        if (set == SPR_SMALL_HERO || set == SPR_BIG_HERO) continue;
        const SPRITESET& s = spriteSets[set];
        for (int i = 0; i < s.width * s.height * s.frames; ++i) {
            EXPECT_FALSE(IsKeyColour(s.pixels[i]))
                << s.name << " word " << i << " is 0x" << std::hex << s.pixels[i];
        }
    }
}

// Frames that are meant to differ: an animation whose frames came out equal
// would stand still on screen.
struct DISTINCTFRAMES {
    int set;
    int a;
    int b;
};

// Coin frames 2 and 3 are not paired, so they may be equal. The bullet's pairs run round to 3 and
// 0, so its last frame must differ from its first as well.
const DISTINCTFRAMES DISTINCT_FRAMES[] = {
    {SPR_SMALL_HERO, 1, 2},   {SPR_SMALL_HERO, 2, 3},     {SPR_BIG_HERO, 1, 2},
    {SPR_BIG_HERO, 2, 3},     {SPR_QUESTION, 0, 1},       {SPR_QUESTION, 1, 2},
    {SPR_FUNGUS_DEMON, 0, 1}, {SPR_TORTOISE_DEMON, 0, 1}, {SPR_FLY_TORTOISE_DEMON, 0, 1},
    {SPR_CLIP_DEMON, 0, 1},   {SPR_BEETLE_DEMON, 0, 1},   {SPR_STAR, 0, 1},
    {SPR_COIN, 0, 1},         {SPR_COIN, 1, 2},           {SPR_COIN, 3, 4},
    {SPR_COIN, 4, 5},         {SPR_FLOWER, 0, 1},         {SPR_BULLET, 0, 1},
    {SPR_BULLET, 1, 2},       {SPR_BULLET, 2, 3},         {SPR_BULLET, 3, 0},
};

TEST(SpriteStore, AnimationFramesDiffer) {
    for (const DISTINCTFRAMES& d : DISTINCT_FRAMES) {
        const SPRITESET& s = spriteSets[d.set];
        const size_t bytes = sizeof(uint32_t) * s.width * s.height;
        EXPECT_NE(std::memcmp(SpriteFrame(d.set, d.a), SpriteFrame(d.set, d.b), bytes), 0)
            << s.name << " frames " << d.a << " and " << d.b << " are the same";
    }
}

// The walker is never mirrored, so its walking frames must read the same whichever way it
// goes: below the cap's rim (its lowest widest row) every row's outline mirrors about one axis.
TEST(SpriteStore, WalkerStepsReadTheSameBothWays) {
    const SPRITESET& s = spriteSets[SPR_FUNGUS_DEMON];
    for (int frame : {0, 1}) {
        SCOPED_TRACE("fungus demon frame " + std::to_string(frame));
        auto opaque = [&](int x, int y) {
            return !IsTransparent(Pixel(SPR_FUNGUS_DEMON, frame, x, y));
        };
        int rim = 0, widest = 0;
        for (int y = 0; y < s.height; ++y) {
            int width = 0;
            for (int x = 0; x < s.width; ++x)
                width += opaque(x, y);
            // The >= lets a later row win a tie: widths 4, 10, 10, 6 give rim 2, not 1. With > the
            // second of the two widest rows, still part of the cap, would be held to the mirror
            // rule.
            if (width >= widest) widest = width, rim = y;
        }
        // Twice the axis: the first and last opaque columns of the bottom row, summed.
        int first = s.width, last = -1;
        for (int x = 0; x < s.width; ++x) {
            if (opaque(x, s.height - 1)) first = std::min(first, x), last = std::max(last, x);
        }
        // An empty bottom row would leave first at 16 and last at -1, and their sum, 15, would
        // pass for a real axis.
        ASSERT_LE(first, last);
        // Kept doubled so that an axis between two columns stays a whole number: columns 3 to 12
        // give 15, and column 5 mirrors to 10.
        const int twiceAxis = first + last;
        for (int y = rim + 1; y < s.height; ++y) {
            for (int x = 0; x < s.width; ++x) {
                const int mirror = twiceAxis - x;
                // The mirrored column can fall outside the box: with a sum of 17, column 0 maps to
                // 17. It then counts as clear, and the range tests come first so that Pixel is not
                // asked for it.
                const bool other = mirror >= 0 && mirror < s.width && opaque(mirror, y);
                EXPECT_EQ(opaque(x, y), other) << "row " << y << " column " << x;
            }
        }
    }
}

// The sheet read back from its PNG: every frame must appear at its place in
// the layout, enlarged, with the checkerboard wherever the frame is clear.
class ContactSheetTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(temp.Path().empty()); }

    // Must stay above path, because members are initialised in the order they are declared and
    // path is built from temp.
    const CTempDir temp{"tavrona_sprites"};
    const std::string path = temp.File("sheet.png");
};

TEST_F(ContactSheetTest, ShowsEveryFrameEnlargedOverACheckerboard) {
    std::string error;
    ASSERT_TRUE(WriteContactSheet(path.c_str(), &error)) << error;

    int width = 0, height = 0, channels = 0;
    unsigned char* rgb = stbi_load(path.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(rgb, nullptr) << stbi_failure_reason();
    const CONTACTSHEETLAYOUT layout = ContactSheetLayout();
    ASSERT_EQ(width, layout.width);
    ASSERT_EQ(height, layout.height);
    // Packs the bytes 0x12, 0x34, 0x56 into 0x123456. The top byte stays zero, as in an opaque
    // store word, so the two compare directly.
    auto at = [&](int x, int y) {
        const unsigned char* p = rgb + (static_cast<size_t>(y) * width + x) * 3;
        return static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    };

    for (int set = 0; set < SPR_COUNT; ++set) {
        const SPRITESET& s = spriteSets[set];
        SCOPED_TRACE(s.name);
        for (int f = 0; f < s.frames; ++f) {
            const int left =
                layout.framesX[set] + f * (s.width * CONTACTSHEET_SCALE + CONTACTSHEET_FRAME_GAP);
            const int top = layout.framesY[set];
            // These two checks must come before the pixel loops, since the lambda reads rgb
            // without testing the range.
            ASSERT_LE(left + s.width * CONTACTSHEET_SCALE, width);
            ASSERT_LE(top + s.height * CONTACTSHEET_SCALE, height);
            int wrong = 0;
            for (int y = 0; y < s.height * CONTACTSHEET_SCALE; ++y) {
                for (int x = 0; x < s.width * CONTACTSHEET_SCALE; ++x) {
                    // Whole-number division maps each square block of CONTACTSHEET_SCALE sheet
                    // pixels a side back to the one sprite pixel it was enlarged from.
                    const uint32_t want =
                        Pixel(set, f, x / CONTACTSHEET_SCALE, y / CONTACTSHEET_SCALE);
                    const uint32_t got = at(left + x, top + y);
                    if (IsTransparent(want)) {
                        wrong += got != CONTACTSHEET_CHECK_LIGHT && got != CONTACTSHEET_CHECK_DARK;
                    } else {
                        wrong += got != want;
                    }
                }
            }
            EXPECT_EQ(wrong, 0) << "frame " << f;
        }
        // The name is drawn above the frames.
        int label = 0;
        // Looks at no more than 64 columns, cut at the sheet's edge, and counts pixels of exactly
        // the label colour. One such pixel is enough; the letters are not read.
        for (int y = layout.labelY[set]; y < layout.framesY[set]; ++y) {
            for (int x = layout.labelX[set]; x < layout.labelX[set] + 64 && x < width; ++x) {
                label += at(x, y) == CONTACTSHEET_LABEL_COLOUR;
            }
        }
        EXPECT_GT(label, 0) << "no label";
    }
    stbi_image_free(rgb);
}

TEST_F(ContactSheetTest, ReportsAFileItCannotWrite) {
    struct CASE {
        const char* what;
        const char* path;
    };
    const CASE cases[] = {
        {"missing folder", "/nonexistent-tavrona-folder/sheet.png"},
        {"empty name", ""},
        {"no name", nullptr},
    };
    for (const CASE& c : cases) {
        // New for each case, so a reason left from the case before cannot pass for this one.
        std::string error;
        EXPECT_FALSE(WriteContactSheet(c.path, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    EXPECT_FALSE(WriteContactSheet(nullptr, nullptr));  // no place for the reason: still no crash
}

}  // namespace
