// The renderer says which rows it wrote so that a backend may show only
// those: a picture kept from those rows alone must equal the whole back
// buffer after every frame of every tape. And it draws a frame from the last
// one, shifted by the scroll with only what changed drawn again: that must
// equal the frame drawn in full, on every tape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tape/tape.h"
#include "tools/headless_shell.h"
#include "world/globals.h"
#include "world/levelpack.h"

namespace {

// A tape, and for one in tests/tapes/PACK/ the pack it plays on:
// levels/PACK.tvl, or tests/levels/PACK.tvl made for the tests.
struct TAPECASE {
    std::string name, tape, pack;
};

std::vector<TAPECASE> Tapes() {
    namespace fs = std::filesystem;
    const fs::path root = TAVRONA_SOURCE_DIR "/tests/tapes";
    std::vector<TAPECASE> cases;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path& path = entry.path();
        if (path.extension() != ".tape") continue;
        TAPECASE c{path.stem().string(), path.string(), ""};
        if (path.parent_path() != root) {
            const std::string pack = path.parent_path().filename().string();
            c.name = pack + "_" + c.name;
            c.pack = TAVRONA_SOURCE_DIR "/levels/" + pack + ".tvl";
            if (!fs::exists(c.pack)) c.pack = TAVRONA_SOURCE_DIR "/tests/levels/" + pack + ".tvl";
        }
        cases.push_back(c);
    }
    std::sort(cases.begin(), cases.end(),
              [](const TAPECASE& a, const TAPECASE& b) { return a.name < b.name; });
    return cases;
}

class RowsShown : public ::testing::TestWithParam<TAPECASE> {
protected:
    TAPE tape;
    LEVELPACK pack;

    void SetUp() override {
        std::ifstream in(GetParam().tape);
        std::string error;
        ASSERT_TRUE(ReadTape(in, &tape, &error)) << error;
        if (GetParam().pack.empty()) return;
        std::ifstream file(GetParam().pack, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), {}};
        std::vector<LEVELNOTE> notes;
        ASSERT_TRUE(ReadLevelPack(bytes, &pack, &notes)) << GetParam().pack;
        ASSERT_EQ(pack.sha256, tape.levelsSha256) << "the tape was played on another pack";
    }
    // The game on the tape's levels.
    void OnTapeLevels(CGame& game) const {
        if (!GetParam().pack.empty()) game.pack = &pack;
    }
};

TEST_P(RowsShown, KeepTheWholePicture) {
    CHeadlessShell g(false);
    OnTapeLevels(g.game);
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

// A second game plays the same tape beside the first, in a world of its own
// (its own pool, so the same address order), and draws every frame in full.
// Both draw into the one headless buffer: the full frame overwrites the
// incremental one only once the two were found equal, so the next
// incremental frame starts from its own last picture.
TEST_P(RowsShown, EveryFrameEqualsOneDrawnInFull) {
    // Both worlds start from fresh globals, whatever the tests before left.
    WORLDGLOBALS liveWorld;
    CWorldScope live(liveWorld);
    CHeadlessShell g(false);
    OnTapeLevels(g.game);
    WORLDGLOBALS fullWorld;
    fullWorld.pool = 1;
    std::unique_ptr<CHeadlessShell> full;
    {
        CWorldScope scope(fullWorld);
        full = std::make_unique<CHeadlessShell>(false);
    }
    OnTapeLevels(full->game);
    std::vector<uint32_t> drawn(VIEW_WIDTH * VIEW_HEIGHT);
    int64_t tick = 0;
    int held = 0;
    for (const TAPESTEP& s : tape.steps) {
        if (s.keys != held) {
            held = s.keys;
            g.control.OnKeys(held);
            CWorldScope scope(fullWorld);
            full->control.OnKeys(held);
        }
        for (int64_t i = 0; i < s.count; ++i) {
            g.Tick(true);
            ++tick;
            for (int y = 0; y < VIEW_HEIGHT; ++y)
                std::copy(g.graph.lines[y], g.graph.lines[y] + VIEW_WIDTH, &drawn[y * VIEW_WIDTH]);
            {
                CWorldScope scope(fullWorld);
                full->graphMan.DrawInFull();
                full->Tick(true);
            }
            ASSERT_EQ(full->game.scrollX, g.game.scrollX) << "tick " << tick;
            for (int y = 0; y < VIEW_HEIGHT; ++y) {
                const uint32_t* row = &drawn[y * VIEW_WIDTH];
                const auto [a, b] = std::mismatch(row, row + VIEW_WIDTH, full->graph.lines[y]);
                ASSERT_EQ(a, row + VIEW_WIDTH)
                    << "tick " << tick << ": pixel " << (a - row) << ", " << y << " is " << std::hex
                    << *a << ", drawn in full " << *b;
            }
        }
    }
    {
        CWorldScope scope(fullWorld);
        full.reset();
    }
    ASSERT_EQ(tick, tape.ticks);
}

INSTANTIATE_TEST_SUITE_P(EveryTape, RowsShown, ::testing::ValuesIn(Tapes()),
                         [](const ::testing::TestParamInfo<TAPECASE>& i) { return i.param.name; });

}  // namespace
