// The pixel words of the back buffer, the sprite store, the font and the
// notices, chosen once per build. Everywhere but the browser a word is
// 0x00RRGGBB and a transparent sprite pixel has its top byte set. The
// browser build (TAVRONA_CANVAS_PIXELS, set by CMake) draws in the canvas's
// own order instead, bytes R, G, B, 255 in memory, transparent being all
// zero, so the page puts the frame on the canvas as it is drawn.
#pragma once

#include <cstdint>

#ifdef TAVRONA_CANVAS_PIXELS
constexpr uint32_t Pixel(uint32_t rgb) {
    return 0xFF000000u | (rgb & 0x0000FF00u) | ((rgb & 0xFFu) << 16) | ((rgb >> 16) & 0xFFu);
}
constexpr uint32_t TRANSPARENT_PIXEL = 0x00000000u;
#else
constexpr uint32_t Pixel(uint32_t rgb) {
    return rgb;
}
constexpr uint32_t TRANSPARENT_PIXEL = 0xFF000000u;
#endif

// A word's colour as 0xRRGGBB, whichever the order.
constexpr uint32_t Rgb(uint32_t pixel) {
    return Pixel(pixel) & 0xFFFFFFu;  // the swap of R and B is its own inverse
}

// Opaque and transparent words differ in their top bit, whichever the order.
constexpr bool IsTransparent(uint32_t pixel) {
    return ((pixel ^ TRANSPARENT_PIXEL) & 0x80000000u) == 0;
}
static_assert(IsTransparent(TRANSPARENT_PIXEL) && !IsTransparent(Pixel(0xFFFFFF)) &&
                  !IsTransparent(Pixel(0)),
              "the top bit tells transparent from opaque");
static_assert(Rgb(Pixel(0x123456)) == 0x123456, "Rgb undoes Pixel");
