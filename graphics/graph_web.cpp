// Browser backend of the back buffer: the renderer draws straight into the
// R, G, B, A bytes of the page's ImageData (the build's pixel words,
// graphics/pixel.h), whose storage is memDC's buffer in the module's memory.
// Refresh tells the page which runs of rows the renderer wrote (all of them
// after any other drawing), and the page puts just those on the canvas: no
// per-pixel pass anywhere.
#include <cstdint>

#include "graphics/graph.h"

// The page's canvas takes rows top .. top + count - 1 of the frame now (tavrona.js).
extern "C" __attribute__((import_module("tavrona"), import_name("present"))) void PagePresent(
    int top, int count);

namespace {

// Little-endian words whose bytes in memory are R, G, B, 255.
uint32_t pagePixels[VIEW_WIDTH * VIEW_HEIGHT];

}  // namespace

bool CGraph::Init(void* w) {
    window = w;
    memDC = pagePixels;
    for (int y = 0; y < VIEW_HEIGHT; ++y)
        lines[y] = pagePixels + y * VIEW_WIDTH;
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
    // Each run of changed rows is put on its own; the canvas keeps what it
    // showed, so an unchanged frame puts nothing.
    for (int y = 0; y < VIEW_HEIGHT;) {
        if (onlyMarked && !rowChanged[y]) {
            ++y;
            continue;
        }
        const int top = y;
        while (y < VIEW_HEIGHT && (!onlyMarked || rowChanged[y]))
            ++y;
        PagePresent(top, y - top);
    }
}
