// The pause notice: drawn over the frame, which comes back pixel for pixel.
#include <gtest/gtest.h>

#include <vector>

#include "app/pause.h"
#include "graphics/graph.h"
#include "graphics/graphman.h"

namespace {

std::vector<uint32_t> Picture(CGraph& graph) {
    std::vector<uint32_t> p;
    for (int y = 0; y < VIEW_HEIGHT; ++y)
        p.insert(p.end(), graph.lines[y], graph.lines[y] + VIEW_WIDTH);
    return p;
}

TEST(PauseOverlay, CoversTheFrameAndGivesItBack) {
    CGraph graph;
    ASSERT_TRUE(graph.Init(nullptr));
    for (int y = 0; y < VIEW_HEIGHT; ++y)
        for (int x = 0; x < VIEW_WIDTH; ++x)
            graph.lines[y][x] = static_cast<uint32_t>(y * 1000 + x);
    const std::vector<uint32_t> frame = Picture(graph);

    CPauseOverlay pause;
    pause.Show(graph, PauseText("P"));
    EXPECT_TRUE(pause.Shown());
    const std::vector<uint32_t> shown = Picture(graph);
    int text = 0, changed = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        text += shown[i] == HELP_TEXT_COLOUR;
        changed += shown[i] != frame[i];
    }
    EXPECT_GT(text, 100);
    EXPECT_LT(changed, VIEW_WIDTH * 32);  // a band, not the whole picture
    // Shown again (a second pause key, a repaint): the kept frame stays the
    // one from before the first.
    pause.Show(graph, PauseText("P"));
    pause.Hide(graph);
    EXPECT_FALSE(pause.Shown());
    EXPECT_EQ(Picture(graph), frame);
    graph.Release();
}

TEST(PauseOverlay, NamesThePauseKey) {
    EXPECT_EQ(PauseText("P"), "PAUSED - P: go on   Esc: quit");
    EXPECT_EQ(PauseText("Pause"), "PAUSED - Pause: go on   Esc: quit");
    EXPECT_EQ(PauseText(""), "PAUSED - Esc: quit");
}

}  // namespace
