// Headless backend: the back buffer is plain memory and nothing is shown.
#include <cstdlib>

#include "graphics/graph.h"

namespace {
// Page-aligned like a real back buffer (which the benchmarks' floor fills).
alignas(4096) uint32_t headlessPixels[VIEW_WIDTH * VIEW_HEIGHT];
}  // namespace

bool CGraph::Init(void* w) {
    window = w;
    memDC = headlessPixels;
    for (int y = 0; y < VIEW_HEIGHT; ++y)
        lines[y] = headlessPixels + y * VIEW_WIDTH;
    return true;
}

void CGraph::Release() {
    for (auto& line : lines)
        line = nullptr;
    memDC = nullptr;
}

void* CGraph::GetMemDC() {
    return memDC;
}

void CGraph::Refresh() {}
