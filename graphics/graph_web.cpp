// Browser backend of the back buffer: the renderer draws 0x00RRGGBB words as
// everywhere, and Refresh turns the rows it wrote (all of them after any other
// drawing) into the R, G, B, A bytes of the page's ImageData, whose storage is
// memDC's buffer in the module's memory. The page then puts just those rows
// on the canvas: no per-pixel work in JavaScript. Built with SIMD, the
// conversion takes four pixels at a time.
#include <cstdint>

#include "graphics/graph.h"

// The page's canvas takes rows top .. top + count - 1 of the frame now (tavrona.js).
extern "C" __attribute__((import_module("tavrona"), import_name("present"))) void PagePresent(
    int top, int count);

namespace {

uint32_t backPixels[VIEW_WIDTH * VIEW_HEIGHT];
// Little-endian words whose bytes in memory are R, G, B, 255.
uint32_t pagePixels[VIEW_WIDTH * VIEW_HEIGHT];

void ToPage(const uint32_t* in, uint32_t* out) {
    for (int x = 0; x < VIEW_WIDTH; ++x) {
        const uint32_t p = in[x];
        out[x] = 0xFF000000u | (p & 0x0000FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
    }
}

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
    const bool onlyMarked = rowsMarked;
    rowsMarked = false;
    // Each run of changed rows is converted and put on its own; the canvas
    // keeps what it showed, so an unchanged frame puts nothing.
    for (int y = 0; y < VIEW_HEIGHT;) {
        if (onlyMarked && !rowChanged[y]) {
            ++y;
            continue;
        }
        const int top = y;
        for (; y < VIEW_HEIGHT && (!onlyMarked || rowChanged[y]); ++y)
            ToPage(lines[y], pagePixels + y * VIEW_WIDTH);
        PagePresent(top, y - top);
    }
}
