// Text drawing with the embedded bitmap font, the same on every backend, so the
// help screen reads right whatever code page the system uses.
#include "graphics/font.h"

#include <algorithm>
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

const FONT_GLYPH FONT_GLYPHS[] = {
#include "graphics/font_data.inc"
};

const FONT_GLYPH* FontFind(uint16_t key) {
    const FONT_GLYPH* end = std::end(FONT_GLYPHS);
    const FONT_GLYPH* found = std::lower_bound(
        std::begin(FONT_GLYPHS), end, key,
        [](const FONT_GLYPH& glyph, uint16_t wanted) { return glyph.key < wanted; });
    return found != end && found->key == key ? found : nullptr;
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

void FontDrawGlyph(uint32_t* const* lines, int width, int height, int x, int y,
                   const FONT_GLYPH& glyph, uint32_t colour) {
    const int rowFirst = std::max(0, -y);
    const int rowLast = std::min(FONT_CELL_HEIGHT, height - y);
    const int colFirst = std::max(0, -x);
    const int colLast = std::min(static_cast<int>(glyph.width), width - x);
    for (int row = rowFirst; row < rowLast; ++row) {
        uint32_t* line = lines[y + row];
        const char* bits = glyph.rows[row];
        for (int col = colFirst; col < colLast; ++col) {
            if (bits[col] == '#') line[x + col] = colour;
        }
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
            if (const FONT_GLYPH* glyph = FontFind(key)) {
                FontDrawGlyph(lines, width, height, pen, y, *glyph, colour);
            }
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
