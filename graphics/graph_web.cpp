// Browser backend of the back buffer: the renderer draws 0x00RRGGBB words as
// everywhere, and Refresh turns the rows `lines` points at into the R, G, B, A
// bytes of the page's ImageData, whose storage is memDC's buffer in the
// module's memory. The page then puts that ImageData on the canvas: no
// per-pixel work in JavaScript.
#include <cstdint>

#include "graphics/graph.h"

// The page's canvas takes the frame now (tavrona.js).
extern "C" __attribute__((import_module("tavrona"), import_name("present"))) void PagePresent();

namespace {

uint32_t backPixels[VIEW_WIDTH * VIEW_HEIGHT];
// Little-endian words whose bytes in memory are R, G, B, 255.
uint32_t pagePixels[VIEW_WIDTH * VIEW_HEIGHT];

}  // namespace

bool CGraph::Init(void* w) {
    window = w;
    memDC = pagePixels;
    for (int y = 0; y < VIEW_HEIGHT; ++y)
        lines[y] = backPixels + y * VIEW_WIDTH;
    return true;
}

void CGraph::Release() {
    for (auto& line : lines)
        line = nullptr;
    memDC = nullptr;
    window = nullptr;
}

void* CGraph::GetMemDC() {
    return memDC;
}

void CGraph::Refresh() {
    if (memDC == nullptr) return;
    for (int y = 0; y < VIEW_HEIGHT; ++y) {
        const uint32_t* in = lines[y];
        uint32_t* out = pagePixels + y * VIEW_WIDTH;
        for (int x = 0; x < VIEW_WIDTH; ++x) {
            const uint32_t p = in[x];
            out[x] = 0xFF000000u | (p & 0x0000FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
        }
    }
    PagePresent();
}
