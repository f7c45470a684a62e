// Text drawing with the embedded bitmap font, the same on every backend, so the
// help screen reads right whatever code page the system uses.
#include "graphics/font.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

namespace {

constexpr int FONT_CELL_HEIGHT = 16;
constexpr int FONT_SINGLE_WIDTH = 8;
constexpr int FONT_DOUBLE_WIDTH = 16;

struct FONT_GLYPH {
    uint16_t key;  // the byte for ASCII, lead << 8 | trail for GBK
    uint8_t width;
    char rows[FONT_CELL_HEIGHT][FONT_DOUBLE_WIDTH + 1];  // '#' is ink
};

constexpr FONT_GLYPH FONT_GLYPHS[] = {
#include "graphics/font_data.inc"
};
constexpr int FONT_GLYPH_COUNT = static_cast<int>(std::size(FONT_GLYPHS));

// The same glyphs as bit rows, bit `col` set where the row has ink, made at
// compile time: the help screen is drawn every frame, and testing bits of
// whole rows costs a fraction of reading one character per pixel.
struct FONT_INK {
    uint16_t rows[FONT_CELL_HEIGHT];
};

constexpr std::array<FONT_INK, FONT_GLYPH_COUNT> FontMakeInk() {
    std::array<FONT_INK, FONT_GLYPH_COUNT> ink{};
    for (int g = 0; g < FONT_GLYPH_COUNT; ++g) {
        for (int row = 0; row < FONT_CELL_HEIGHT; ++row) {
            uint16_t bits = 0;
            for (int col = 0; col < FONT_GLYPHS[g].width; ++col) {
                if (FONT_GLYPHS[g].rows[row][col] == '#') bits |= static_cast<uint16_t>(1u << col);
            }
            ink[g].rows[row] = bits;
        }
    }
    return ink;
}
constexpr std::array<FONT_INK, FONT_GLYPH_COUNT> FONT_INKS = FontMakeInk();

// Glyph index of every single byte, -1 for none, so ASCII needs no search.
constexpr std::array<int16_t, 256> FontMakeByteIndex() {
    std::array<int16_t, 256> index{};
    for (int16_t& i : index)
        i = -1;
    for (int g = 0; g < FONT_GLYPH_COUNT; ++g) {
        if (FONT_GLYPHS[g].key < 256) index[FONT_GLYPHS[g].key] = static_cast<int16_t>(g);
    }
    return index;
}
constexpr std::array<int16_t, 256> FONT_BYTE_INDEX = FontMakeByteIndex();

// The glyph's index, or -1 when the font has none for `key`.
int FontFind(uint16_t key) {
    if (key < 256) return FONT_BYTE_INDEX[key];
    const FONT_GLYPH* end = std::end(FONT_GLYPHS);
    const FONT_GLYPH* found = std::lower_bound(
        std::begin(FONT_GLYPHS), end, key,
        [](const FONT_GLYPH& glyph, uint16_t wanted) { return glyph.key < wanted; });
    return found != end && found->key == key ? static_cast<int>(found - FONT_GLYPHS) : -1;
}

int FontLowestBit(uint32_t bits) {
#if defined(__GNUC__)
    return __builtin_ctz(bits);
#else
    int n = 0;
    while (!(bits & 1u)) {
        bits >>= 1;
        ++n;
    }
    return n;
#endif
}

bool FontIsLeadByte(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}
bool FontIsTrailByte(unsigned char byte) {
    return byte >= 0x40 && byte <= 0xFE;
}

// Reads one character at `text`; returns how many bytes it took (1 or 2) and
// sets `key` and `advance`. A lead byte without a valid trail byte, the string
// terminator included, stands alone so we never step past the end.
int FontNextChar(const unsigned char* text, uint16_t& key, int& advance) {
    if (FontIsLeadByte(text[0]) && FontIsTrailByte(text[1])) {
        key = static_cast<uint16_t>(text[0] << 8 | text[1]);
        advance = FONT_DOUBLE_WIDTH;
        return 2;
    }
    key = text[0];
    advance = FONT_SINGLE_WIDTH;
    return 1;
}

void FontDrawGlyph(uint32_t* const* lines, int width, int height, int x, int y, int glyph,
                   uint32_t colour) {
    const int rowFirst = std::max(0, -y);
    const int rowLast = std::min(FONT_CELL_HEIGHT, height - y);
    const int colFirst = std::max(0, -x);
    const int colLast = std::min(static_cast<int>(FONT_GLYPHS[glyph].width), width - x);
    if (colFirst >= colLast) return;
    // Columns colFirst to colLast - 1, at most 16 of them.
    const uint32_t visible = ((1u << colLast) - 1u) & ~((1u << colFirst) - 1u);
    const FONT_INK& ink = FONT_INKS[glyph];
    for (int row = rowFirst; row < rowLast; ++row) {
        uint32_t bits = ink.rows[row] & visible;
        if (bits == 0) continue;
        uint32_t* line = lines[y + row];
        for (; bits != 0; bits &= bits - 1u)
            line[x + FontLowestBit(bits)] = colour;
    }
}

}  // namespace

void FontDraw(uint32_t* const* lines, int width, int height, int x, int y, const char* text,
              uint32_t colour) {
    if (lines == nullptr || text == nullptr || width <= 0 || height <= 0) return;
    // Rejecting rows that are wholly off the picture here also keeps y + row
    // from overflowing below.
    if (y >= height || y <= -FONT_CELL_HEIGHT) return;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    int pen = x;
    while (*p != 0 && pen < width) {
        uint16_t key = 0;
        int advance = 0;
        p += FontNextChar(p, key, advance);
        if (pen > -advance) {
            const int glyph = FontFind(key);
            if (glyph >= 0) FontDrawGlyph(lines, width, height, pen, y, glyph, colour);
        }
        pen += advance;
    }
}

int FontTextWidth(const char* text) {
    if (text == nullptr) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    int total = 0;
    while (*p != 0) {
        uint16_t key = 0;
        int advance = 0;
        p += FontNextChar(p, key, advance);
        total += advance;
    }
    return total;
}
