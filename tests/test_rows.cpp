// The renderer says which rows it wrote so that a backend may show only
// those: a picture kept from those rows alone must equal the whole back
// buffer after every frame of every tape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tape/tape.h"
#include "tools/headless_shell.h"

namespace {

std::vector<std::string> Tapes() {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(TAVRONA_SOURCE_DIR "/tests/tapes"))
        if (entry.path().extension() == ".tape") paths.push_back(entry.path().string());
    std::sort(paths.begin(), paths.end());
    return paths;
}

class RowsShown : public ::testing::TestWithParam<std::string> {};

TEST_P(RowsShown, KeepTheWholePicture) {
    std::ifstream in(GetParam());
    TAPE tape;
    std::string error;
    ASSERT_TRUE(ReadTape(in, &tape, &error)) << error;

    CHeadlessShell g(false);
    const size_t rowBytes = VIEW_WIDTH * sizeof(uint32_t);
    std::vector<uint32_t> shown(VIEW_WIDTH * VIEW_HEIGHT, 0);
    int64_t tick = 0, partial = 0;
    int held = 0;
    for (const TAPESTEP& s : tape.steps) {
        if (s.keys != held) {
            held = s.keys;
            g.control.OnKeys(held);
        }
        for (int64_t i = 0; i < s.count; ++i) {
            g.Tick(true);
            ++tick;
            ASSERT_TRUE(g.graph.rowsMarked) << "tick " << tick;
            int rows = 0;
            for (int y = 0; y < VIEW_HEIGHT; ++y) {
                if (!g.graph.rowChanged[y]) continue;
                std::memcpy(&shown[y * VIEW_WIDTH], g.graph.lines[y], rowBytes);
                ++rows;
            }
            partial += rows < VIEW_HEIGHT;
            for (int y = 0; y < VIEW_HEIGHT; ++y) {
                ASSERT_EQ(std::memcmp(&shown[y * VIEW_WIDTH], g.graph.lines[y], rowBytes), 0)
                    << "row " << y << " after tick " << tick;
            }
        }
    }
    ASSERT_EQ(tick, tape.ticks);
    // Most frames leave rows alone; otherwise this would prove nothing.
    EXPECT_GT(partial, tick / 2);
}

INSTANTIATE_TEST_SUITE_P(EveryTape, RowsShown, ::testing::ValuesIn(Tapes()),
                         [](const ::testing::TestParamInfo<std::string>& i) {
                             return std::filesystem::path(i.param).stem().string();
                         });

}  // namespace
