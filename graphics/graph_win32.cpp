// Win32 backend: the back buffer is a 32-bit DIB section selected into a
// memory DC, so the paint handler can blit it and the renderer can write
// its pixels directly.
#include <windows.h>

#include <cstring>

#include "graphics/graph.h"
#include "graphics/present_win32.h"

bool CGraph::Init(void* w) {
    window = w;
    HWND hwnd = static_cast<HWND>(w);
    HDC windowDC = GetDC(hwnd);
    if (windowDC == nullptr) return false;
    HDC dc = CreateCompatibleDC(windowDC);
    if (dc == nullptr) {
        ReleaseDC(hwnd, windowDC);
        return false;
    }

    // Header plus one (unused) colour entry, 44 bytes, zeroed so that
    // compression is BI_RGB and every field we do not set stays 0.
    BITMAPINFO info;
    static_assert(sizeof(info) == 44, "bitmap-info block must be header plus one colour entry");
    std::memset(&info, 0, sizeof(info));
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = VIEW_WIDTH;
    info.bmiHeader.biHeight = VIEW_HEIGHT;  // positive: bottom-up rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;

    // The pixel memory starts with the bottom row, which is lines[255].
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(windowDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dib == nullptr || bits == nullptr) {
        if (dib != nullptr) DeleteObject(dib);
        DeleteDC(dc);
        ReleaseDC(hwnd, windowDC);
        return false;
    }
    lines[VIEW_HEIGHT - 1] = static_cast<uint32_t*>(bits);

    memDC = dc;
    oldBitmap = SelectObject(dc, dib);
    ReleaseDC(hwnd, windowDC);

    for (int y = VIEW_HEIGHT - 2; y >= 0; --y)
        lines[y] = lines[y + 1] + VIEW_WIDTH;
    return true;
}

void CGraph::Release() {
    if (memDC == nullptr) return;
    HDC dc = static_cast<HDC>(memDC);
    // Re-selecting the old bitmap hands back the DIB section, which a DC
    // must not hold while either of them is deleted.
    HGDIOBJ dib = SelectObject(dc, static_cast<HGDIOBJ>(oldBitmap));
    DeleteObject(dib);
    DeleteDC(dc);
    memDC = nullptr;
    oldBitmap = nullptr;
    for (auto& line : lines)
        line = nullptr;
}

void* CGraph::GetMemDC() {
    return memDC;
}

void CGraph::Refresh() {
    // Paints synchronously, so the frame is on screen before the tick returns.
    RedrawWindow(static_cast<HWND>(window), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void PresentView(CGraph& graph, void* target, int w, int h) {
    HDC dc = static_cast<HDC>(target);
    const VIEWFIT fit = FitView(w, h);
    // The four bars around the picture, which never overlap it, so nothing
    // is painted twice and nothing flickers.
    const RECT bars[4] = {{0, 0, w, fit.y},
                          {0, fit.y + fit.h, w, h},
                          {0, fit.y, fit.x, fit.y + fit.h},
                          {fit.x + fit.w, fit.y, w, fit.y + fit.h}};
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    for (const RECT& bar : bars)
        if (bar.right > bar.left && bar.bottom > bar.top) FillRect(dc, &bar, black);
    HDC source = static_cast<HDC>(graph.GetMemDC());
    if (fit.scale == 1) {
        BitBlt(dc, fit.x, fit.y, VIEW_WIDTH, VIEW_HEIGHT, source, 0, 0, SRCCOPY);
        return;
    }
    // Each pixel repeated, never blended: a whole scale keeps its edges sharp.
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, fit.x, fit.y, fit.w, fit.h, source, 0, 0, VIEW_WIDTH, VIEW_HEIGHT, SRCCOPY);
}
