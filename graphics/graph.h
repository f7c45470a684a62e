// The 288 x 256 back buffer of 0x00RRGGBB words, addressed by row through
// `lines` (row 0 is the top of the view), and its presentation. Init,
// Release, GetMemDC and Refresh come from the platform backend
// (graph_win32.cpp, graph_sdl.cpp or graph_headless.cpp); text is drawn by
// our own bitmap font on every backend.
#pragma once

#include <cstdint>

#include "world/view.h"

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
