#include "app/pause.h"

#include <algorithm>

#include "graphics/font.h"
#include "graphics/graph.h"
#include "graphics/graphman.h"

namespace {
constexpr int BAND_TOP = 116;
constexpr int BAND_HEIGHT = 24;
constexpr uint32_t BAND_COLOUR = 0x000000;
}  // namespace

void CPauseOverlay::Show(CGraph& graph, const std::string& text) {
    uint32_t** lines = graph.GetLines();
    if (lines[0] == nullptr) return;
    if (!shown) {
        kept.resize(static_cast<size_t>(VIEW_WIDTH) * VIEW_HEIGHT);
        for (int y = 0; y < VIEW_HEIGHT; ++y)
            std::copy(lines[y], lines[y] + VIEW_WIDTH, kept.begin() + y * VIEW_WIDTH);
    }
    shown = true;
    // A dark band, so the words read over any picture.
    for (int y = BAND_TOP; y < BAND_TOP + BAND_HEIGHT; ++y)
        std::fill(lines[y], lines[y] + VIEW_WIDTH, BAND_COLOUR);
    const int x = std::max(0, (VIEW_WIDTH - FontTextWidth(text.c_str())) / 2);
    graph.DrawString(x, BAND_TOP + 4, text.c_str(), HELP_TEXT_COLOUR);
    graph.Refresh();
}

void CPauseOverlay::Hide(CGraph& graph) {
    uint32_t** lines = graph.GetLines();
    if (!shown || lines[0] == nullptr) return;
    shown = false;
    for (int y = 0; y < VIEW_HEIGHT; ++y)
        std::copy(kept.begin() + y * VIEW_WIDTH, kept.begin() + (y + 1) * VIEW_WIDTH, lines[y]);
    graph.Refresh();
}

std::string PauseText(const std::string& pauseKey) {
    return "PAUSED - " + (pauseKey.empty() ? std::string("Esc") : pauseKey) + ": go on   Esc: quit";
}
