#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/font.h"

namespace {

constexpr uint32_t YELLOW = 0xFFFF00;
constexpr uint32_t WHITE = 0xFFFFFF;

// A picture of 0x00RRGGBB pixels with `guard` extra pixels on every side that
// lie outside the size FontDraw is given, so a write past any edge shows up there.
class CPicture {
public:
    CPicture(int width, int height, int guard = 0)
        : width_(width), height_(height), guard_(guard), stride_(width + 2 * guard) {
        pixels_.resize(static_cast<size_t>(stride_) * (height + 2 * guard));
        for (int y = -guard; y < height + guard; ++y) {
            for (int x = -guard; x < width + guard; ++x)
                At(x, y) = Initial(x, y);
        }
        // Guard rows get row pointers too, so a row index past either edge
        // lands in the guard rather than on a stray pointer.
        for (int row = -guard; row < height + guard; ++row)
            lines_.push_back(&At(0, row));
    }
    CPicture(const CPicture&) = delete;
    CPicture& operator=(const CPicture&) = delete;

    void Draw(int x, int y, const char* text, uint32_t colour) {
        FontDraw(lines_.data() + guard_, width_, height_, x, y, text, colour);
    }
    // Coordinates relative to the visible picture; the guard lies outside it.
    uint32_t& At(int x, int y) {
        return pixels_[static_cast<size_t>(y + guard_) * stride_ + x + guard_];
    }
    // Every pixel starts distinct and never a text colour, so any write shows.
    uint32_t Initial(int x, int y) const {
        return 0x100000 + static_cast<uint32_t>((y + guard_) * stride_ + x + guard_);
    }
    const std::vector<uint32_t>& All() const { return pixels_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Guard() const { return guard_; }

private:
    int width_;
    int height_;
    int guard_;
    int stride_;
    std::vector<uint32_t> pixels_;
    std::vector<uint32_t*> lines_;
};

// Rows of a glyph exactly as they appear in unifont.hex (2 or 4 hex digits a row).
bool HexPixel(const std::string& hex, int x, int y) {
    const int digits = static_cast<int>(hex.size()) / 16;
    const unsigned value = std::stoul(hex.substr(y * digits, digits), nullptr, 16);
    return (value >> (digits * 4 - 1 - x)) & 1;
}

// GBK byte strings of help-screen lines.
const char* const ENTER_START = "Enter: \xbf\xaa\xca\xbc";
const char* const Q_FIRE = "'Q': \xb7\xa2\xc9\xe4\xd7\xd3\xb5\xaf\xa1\xa2\xbc\xd3\xcb\xd9";

TEST(FontDraw, WritesOnlyTextColourInsideTheTextBox) {
    CPicture picture(288, 40);
    const int x = 10, y = 12;
    picture.Draw(x, y, Q_FIRE, YELLOW);

    const int textWidth = FontTextWidth(Q_FIRE);
    int inked = 0;
    for (int py = 0; py < picture.Height(); ++py) {
        for (int px = 0; px < picture.Width(); ++px) {
            const uint32_t now = picture.At(px, py);
            if (now == picture.Initial(px, py)) continue;
            ASSERT_EQ(now, YELLOW) << "at " << px << "," << py;
            ASSERT_TRUE(px >= x && px < x + textWidth && py >= y && py < y + 16)
                << "ink outside the text box at " << px << "," << py;
            ++inked;
        }
    }
    // The line has far more ink than this; zero would mean nothing was drawn.
    EXPECT_GT(inked, 100);
}

TEST(FontDraw, EmptyStringChangesNothing) {
    CPicture picture(32, 32);
    const std::vector<uint32_t> before = picture.All();
    picture.Draw(4, 4, "", YELLOW);
    EXPECT_EQ(picture.All(), before);
}

// Expected bitmaps pasted from /usr/share/unifont/unifont.hex.
TEST(FontDraw, GlyphsMatchUnifont) {
    struct CASE {
        const char* text;
        const char* hex;
    };
    const CASE cases[] = {
        {"A", "0000000018242442427E424242420000"},                                         // U+0041
        {"\xb2\xd9", "23F82208220823F8F80027BC24A42CA437BCE0402FFE216022502448B8464040"},  // U+64CD
        {"\xa3\xba", "00000000000000000000000003C003C000000000000003C003C0000000000000"},  // U+FF1A
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.hex);
        const int cellWidth = static_cast<int>(std::string(c.hex).size()) / 4;
        // Spare pixels to the right and below: nothing may land there.
        CPicture picture(cellWidth + 8, 24);
        picture.Draw(0, 0, c.text, WHITE);
        for (int y = 0; y < picture.Height(); ++y) {
            for (int x = 0; x < picture.Width(); ++x) {
                const bool ink = x < cellWidth && y < 16 && HexPixel(c.hex, x, y);
                const uint32_t wanted = ink ? WHITE : picture.Initial(x, y);
                ASSERT_EQ(picture.At(x, y), wanted) << "at " << x << "," << y;
            }
        }
    }
}

TEST(FontTextWidth, AdvancesEightPerByteAndSixteenPerDoubleByte) {
    struct CASE {
        const char* text;
        int width;
    };
    const CASE cases[] = {
        {"", 0},
        {"A", 8},
        {ENTER_START, 7 * 8 + 2 * 16},
        {"\xb7\xbd\xcf\xf2\xbc\xfc: \xd0\xd0\xd7\xdf", 3 * 16 + 2 * 8 + 2 * 16},
        {"\x81\x40", 16},     // valid GBK shape, no glyph
        {"\xb2\x20", 8 + 8},  // trail byte out of range: the lead stands alone
        {"A\xb2", 8 + 8},     // lone lead at the end
        {"\x80\xff", 8 + 8},  // never lead bytes
    };
    for (const CASE& c : cases) {
        EXPECT_EQ(FontTextWidth(c.text), c.width) << '"' << c.text << '"';
    }
}

// Bytes without a glyph must leave the picture alone and still move the pen,
// so what follows them lands where FontTextWidth says. Each text must draw
// exactly like `rest` drawn `restAt` pixels further right.
TEST(FontDraw, CharactersWithoutGlyphAdvanceAndDrawNothing) {
    struct CASE {
        const char* text;
        const char* rest;
        int restAt;
    };
    const CASE cases[] = {
        // 'A' is written \x41 and '1' \x31 so the escapes stay in one literal.
        {"\x81\x40\x41", "A", 16},    // GBK shape, not in our font
        {"\xfe\xfe\x41", "A", 16},    // highest lead and trail
        {"\xb2\x41\x41", "A", 16},    // 'A' is a valid trail byte: "\xb2A" is one character
        {"\xb2\x31\x41", "1A", 8},    // '1' is not: the lead stands alone and '1' still draws
        {"\n\x80\xff\x41", "A", 24},  // control byte and bytes that never lead
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << "rest " << c.rest << " at " << c.restAt);
        CPicture got(64, 20);
        CPicture want(64, 20);
        got.Draw(3, 2, c.text, YELLOW);
        want.Draw(3 + c.restAt, 2, c.rest, YELLOW);
        EXPECT_EQ(got.All(), want.All());
        EXPECT_EQ(FontTextWidth(c.text), c.restAt + FontTextWidth(c.rest));
    }
}

TEST(FontDraw, LoneLeadByteAtEndStopsAtTheTerminator) {
    // Exactly sized on the heap so a sanitizer build catches any read past the end.
    const std::vector<char> exact = {'A', '\xb2', '\0'};
    // Here a read past the terminator would find a trail byte and a real glyph.
    const char trailing[] = "A\xb2\0\xd9\xd7\xf7";
    for (const char* text : {exact.data(), trailing}) {
        CPicture got(64, 20);
        CPicture want(64, 20);
        got.Draw(0, 0, text, YELLOW);
        want.Draw(0, 0, "A", YELLOW);
        EXPECT_EQ(got.All(), want.All());
        EXPECT_EQ(FontTextWidth(text), 16);
    }
}

// Drawing across an edge must give the same pixels as drawing on a big
// picture and cropping, and must never touch the guard around the picture.
TEST(FontDraw, ClipsAtEveryEdge) {
    constexpr int W = 40, H = 24, GUARD = 20, MARGIN = 100;
    struct CASE {
        int x, y;
    };
    const CASE cases[] = {
        {-5, 4},      {-12, 4},       {W - 5, 4},   {W - 12, 4},  // left, right (mid-glyph)
        {2, -7},      {2, -15},       {2, H - 7},   {2, H - 1},   // top, bottom
        {-9, -9},     {W - 3, H - 3},                             // corners
        {-300, 4},    {2, -16},       {2, H},       {W, 4},       // wholly outside
        {INT_MIN, 4}, {4, INT_MIN},   {INT_MAX, 4}, {4, INT_MAX},
    };
    const char* text = ENTER_START;
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
        CPicture picture(W, H, GUARD);
        picture.Draw(c.x, c.y, text, YELLOW);

        // Reference: the same text fully inside a large picture.
        CPicture large(W + 2 * MARGIN, H + 2 * MARGIN);
        const bool nearby = c.x > -MARGIN && c.x < W + MARGIN && c.y > -MARGIN && c.y < H + MARGIN;
        if (nearby) large.Draw(c.x + MARGIN, c.y + MARGIN, text, YELLOW);

        for (int py = -GUARD; py < H + GUARD; ++py) {
            for (int px = -GUARD; px < W + GUARD; ++px) {
                const uint32_t now = picture.At(px, py);
                const uint32_t old = picture.Initial(px, py);
                if (px < 0 || py < 0 || px >= W || py >= H) {
                    ASSERT_EQ(now, old) << "guard written at " << px << "," << py;
                    continue;
                }
                const bool inked =
                    large.At(px + MARGIN, py + MARGIN) != large.Initial(px + MARGIN, py + MARGIN);
                ASSERT_EQ(now, inked ? YELLOW : old) << "at " << px << "," << py;
            }
        }
    }
}

}  // namespace
