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
    pause.Show(graph, "PAUSED - P: go on  Esc: quit");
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
    pause.Show(graph, "PAUSED - P: go on  Esc: quit");
    pause.Hide(graph);
    EXPECT_FALSE(pause.Shown());
    EXPECT_EQ(Picture(graph), frame);
    graph.Release();
}

TEST(PauseOverlay, EachLineOnTheBandAndNoBandLeftOver) {
    CGraph graph;
    ASSERT_TRUE(graph.Init(nullptr));
    for (int y = 0; y < VIEW_HEIGHT; ++y)
        for (int x = 0; x < VIEW_WIDTH; ++x)
            graph.lines[y][x] = 0x123456;
    // Rows that the notice changed, and rows with text on them.
    auto rows = [&](bool text) {
        std::vector<int> found;
        for (int y = 0; y < VIEW_HEIGHT; ++y) {
            bool hit = false;
            for (int x = 0; x < VIEW_WIDTH; ++x)
                hit = hit || (text ? graph.lines[y][x] == HELP_TEXT_COLOUR
                                   : graph.lines[y][x] != 0x123456u);
            if (hit) found.push_back(y);
        }
        return found;
    };
    CPauseOverlay pause;
    pause.Show(graph, "PAUSED - PrintScreen, ScrollLock:\ngo on  Esc: quit");
    const std::vector<int> twoLines = rows(false);
    const std::vector<int> twoText = rows(true);
    ASSERT_FALSE(twoText.empty());
    // Two lines of text, 16 rows apart at most a cell each, both on the band.
    EXPECT_GE(twoText.back() - twoText.front(), 16);
    EXPECT_LE(twoText.front(), twoLines.front() + 8);
    EXPECT_GE(twoLines.back(), twoText.back());
    // A shorter notice shown over it leaves none of the taller band.
    pause.Show(graph, "PAUSED");
    const std::vector<int> oneLine = rows(false);
    EXPECT_LT(oneLine.size(), twoLines.size());
    EXPECT_EQ(oneLine.size(), 24u);
    pause.Hide(graph);
    EXPECT_TRUE(rows(false).empty());
    graph.Release();
}

}  // namespace
