// Our embedded bitmap font: 8 x 16 cells for single bytes (printable ASCII)
// and 16 x 16 cells for GBK double-byte characters.
#pragma once

#include <cstdint>

// Draws one line of GBK text with its top-left corner at (x, y) into a picture
// of `width` x `height` pixels addressed by row pointers (row 0 at the top).
// Only glyph pixels are written, in `colour`; pixels outside the picture are
// skipped. Bytes without a glyph advance by one cell and draw nothing.
void FontDraw(uint32_t* const* lines, int width, int height, int x, int y, const char* text,
              uint32_t colour);

// The width in pixels that FontDraw gives to `text`.
int FontTextWidth(const char* text);
