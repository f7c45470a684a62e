// The 288 x 256 back buffer of 0x00RRGGBB words, addressed by row through
// `lines` (row 0 is the top of the view), and its presentation. Init,
// Release, GetMemDC and Refresh come from the platform backend
// (graph_win32.cpp, graph_sdl.cpp or graph_headless.cpp); text is drawn by
// our own bitmap font on every backend.
#pragma once

#include <algorithm>
#include <cstdint>

#include "world/view.h"

// Where the view goes in an area of w x h: the largest whole scale that fits
// (never below 1, even where it does not), centred; the rest is black.
struct VIEWFIT {
    int scale, x, y, w, h;
};
inline VIEWFIT FitView(int w, int h) {
    const int scale = std::max(1, std::min(w / VIEW_WIDTH, h / VIEW_HEIGHT));
    return {scale, (w - VIEW_WIDTH * scale) / 2, (h - VIEW_HEIGHT * scale) / 2, VIEW_WIDTH * scale,
            VIEW_HEIGHT * scale};
}

class CGraph {
public:
    void* window = nullptr;     // the platform's window handle
    void* memDC = nullptr;      // the platform's off-screen picture
    void* oldBitmap = nullptr;  // Win32 only: the selection replaced in memDC
    uint32_t* lines[VIEW_HEIGHT] = {};
    // Set by the renderer just before its Refresh: rowChanged[y] is true for
    // every row it wrote since the last Refresh, and the rest are as they
    // were, so a backend may show only those. Any other Refresh (a notice
    // drawn over the picture, say) finds rowsMarked false: show every row.
    bool rowsMarked = false;
    bool rowChanged[VIEW_HEIGHT] = {};

    // Creates the back buffer for the window and fills `lines`. Returns
    // false (and leaves `lines` null) when the buffer cannot be created.
    bool Init(void* window);
    void Release();
    void* GetMemDC();
    uint32_t** GetLines();
    void Refresh();
    void DrawString(int x, int y, const char* text, uint32_t colour);
};
