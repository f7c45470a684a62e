/*
 * Covers the back buffer with a notice and later puts the picture back, and picks the clock ticks
 * a slowed game runs on. The first Show copies the picture into `kept`; a Show while one is up
 * starts from that copy, so a notice is never itself kept. Hide needs a Show before it and does
 * nothing otherwise. Slow motion is a separate counter that each call of Due moves on by one.
 */
#include "app/pause.h"

#include <algorithm>
#include <iterator>

#include "graphics/font.h"
#include "graphics/graph.h"
#include "graphics/graphman.h"

namespace {
constexpr int LINE_HEIGHT = 16;
constexpr int BAND_MARGIN = 4;  // above the first line and below the last
constexpr uint32_t BAND_COLOUR = Pixel(0x000000);

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    // What follows the last '\n' is a line too, even when empty, so the result holds at least one
    // line.
    lines.push_back(text.substr(start));
    return lines;
}
}  // namespace

void CPauseOverlay::Show(CGraph& graph, const std::string& text) {
    uint32_t** lines = graph.GetLines();
    if (lines[0] == nullptr) return;
    if (!shown) {
        kept.resize(static_cast<size_t>(VIEW_WIDTH) * VIEW_HEIGHT);
        for (int y = 0; y < VIEW_HEIGHT; ++y)
            std::copy(lines[y], lines[y] + VIEW_WIDTH, kept.begin() + y * VIEW_WIDTH);
    } else {
        // Shown again, perhaps with fewer lines: no band of the last notice
        // may be left over.
        for (int y = 0; y < VIEW_HEIGHT; ++y)
            std::copy(kept.begin() + y * VIEW_WIDTH, kept.begin() + (y + 1) * VIEW_WIDTH, lines[y]);
    }
    shown = true;
    // A dark band across the middle, so the words read over any picture.
    const std::vector<std::string> words = Lines(text);
    const int height =
        std::min(VIEW_HEIGHT, static_cast<int>(words.size()) * LINE_HEIGHT + 2 * BAND_MARGIN);
    const int top = (VIEW_HEIGHT - height) / 2 + 2;
    // A band of full height starts 2 rows down, so its end is cut at the view's last row.
    for (int y = top; y < std::min(VIEW_HEIGHT, top + height); ++y)
        std::fill(lines[y], lines[y] + VIEW_WIDTH, BAND_COLOUR);
    int y = top + BAND_MARGIN;
    for (const std::string& line : words) {
        const int x = std::max(0, (VIEW_WIDTH - FontTextWidth(line.c_str())) / 2);
        graph.DrawString(x, y, line.c_str(), HELP_TEXT_COLOUR);
        y += LINE_HEIGHT;
    }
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

namespace {
constexpr int SLOWDOWNS[] = {1, 2, 4, 8};
}  // namespace

void CSlowMotion::Key() {
    slow = (slow + 1) % static_cast<int>(std::size(SLOWDOWNS));
    // Starting from 0 keeps `phase` below the new slowdown and makes the next tick due.
    phase = 0;
}

int CSlowMotion::Slowdown() const {
    return SLOWDOWNS[slow];
}

bool CSlowMotion::Due() {
    const bool due = phase == 0;
    // At a slowdown of 4, `phase` runs 0, 1, 2, 3 and only the 0 is due; at 1 it stays 0.
    phase = (phase + 1) % Slowdown();
    return due;
}
