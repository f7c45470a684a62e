// The timer and its splits over whole-game tapes, and the splits file kept
// as a user's file: only its numbers change, and a failed write loses nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/splits.h"
#include "support/temp_dir.h"
#include "tape/tape_runner.h"
#include "tools/headless_shell.h"
#include "world/levelpack.h"

namespace {

const PACKID BUILTIN{"builtin", BuiltInPack().sha256};

TAPE ReadTapeOrFail(const std::string& name) {
    TAPE tape;
    std::string error;
    EXPECT_TRUE(ReadTapeFile(TAVRONA_SOURCE_DIR "/tests/tapes/" + name, &tape, nullptr, &error))
        << error;
    return tape;
}

// Plays a tape with a timer; `at` maps ticks to the text seen then.
std::vector<std::string> PlayWithTimer(const std::string& name, CSplitBests* bests,
                                       std::vector<std::pair<int64_t, std::string>>* at = nullptr,
                                       int mode = TIMER_RUN) {
    CHeadlessShell shell(false);
    CRunTimer timer(shell.game, BUILTIN, bests);
    std::vector<std::string> splits;
    const TAPE tape = ReadTapeOrFail(name);
    CTapeRunner runner(tape, shell.game, CTapeRunner::ToControl(shell.control), [&] {
        shell.Tick(false);
        timer.AfterTick();
        for (const std::string& s : timer.TakeSplits())
            splits.push_back(s);
        if (at != nullptr) {
            for (auto& [tick, text] : *at)
                if (tick == shell.ticks) text = timer.Text(mode);
        }
        return true;
    });
    runner.Run();
    return splits;
}

}  // namespace

// Level 1 ends at tick 1335 and the game at 2222 (tavrona-replay --info);
// the second time the same run is level with its bests, a slower one behind.
TEST(RunTimer, SplitsAgainstTheBestOfThePack) {
    CSplitBests bests;
    EXPECT_EQ(PlayWithTimer("playthrough_power.tape", &bests),
              (std::vector<std::string>{"level 1  1:06.75", "level 2  1:51.10", "run  1:51.10"}));
    EXPECT_EQ(bests.Best(BUILTIN, 1), 1335);
    EXPECT_EQ(bests.Best(BUILTIN, 2), 2222);
    EXPECT_EQ(PlayWithTimer("playthrough_power.tape", &bests),
              (std::vector<std::string>{"level 1  1:06.75  -0:00.00", "level 2  1:51.10  -0:00.00",
                                        "run  1:51.10"}));
    // The small run is faster on level 1 and slower to the end: one best moves.
    EXPECT_EQ(PlayWithTimer("playthrough_small.tape", &bests),
              (std::vector<std::string>{"level 1  0:19.75  -0:47.00", "level 2  1:10.05  -0:41.05",
                                        "run  1:10.05"}));
    EXPECT_EQ(bests.Best(BUILTIN, 1), 395);
}

TEST(RunTimer, TextByModeAndNothingWithoutAGame) {
    // enemy_walk_into: the hero dies at tick 99, a new game starts after 106.
    struct CASE {
        int mode;
        std::vector<std::pair<int64_t, std::string>> at;
    } cases[] = {
        {TIMER_RUN, {{1, "0:00.05"}, {98, "0:04.90"}, {99, ""}, {106, ""}, {107, "0:00.05"}}},
        {TIMER_LEVEL, {{20, "1 0:01.00"}, {99, ""}, {127, "1 0:01.05"}}},
        {TIMER_OFF, {{20, ""}}},
    };
    for (CASE& c : cases) {
        auto seen = c.at;
        for (auto& [tick, text] : seen)
            text = "(not reached)";
        PlayWithTimer("enemy_walk_into.tape", nullptr, &seen, c.mode);
        EXPECT_EQ(seen, c.at) << "mode " << c.mode;
    }
    // A death splits nothing.
    EXPECT_TRUE(PlayWithTimer("enemy_walk_into.tape", nullptr).empty());
}

TEST(SplitBests, OnlyTheNumbersChange) {
    const PACKID hills{"hills", "h1"};
    struct CASE {
        const char* before;
        int level;
        int64_t ticks;
        const char* after;
    } cases[] = {
        // A new file gets its comment; a file without a last line end gets one.
        {"", 1, 400,
         "# The best split of each level, per level pack, in 50 ms ticks.\n"
         "hills sha256=h1 1 400\n"},
        {"# mine\nhills sha256=h1 1 500", 2, 900,
         "# mine\nhills sha256=h1 1 500\nhills sha256=h1 2 900\n"},
        // The last line for a level counts; bad lines, CR LF and other packs stay.
        {"hills sha256=h1 1 500\r\nodd line\nhills sha256=h1 1 450\nother sha256=h1 1 10\n", 1, 9,
         "hills sha256=h1 1 500\r\nodd line\nhills sha256=h1 1 9\nother sha256=h1 1 10\n"},
        // A slower time changes nothing.
        {"hills sha256=h1 1 450\n", 1, 451, "hills sha256=h1 1 450\n"},
        // A file from before the hashes: its line is kept byte for byte, and
        // beaten, the pack's own line comes after it.
        {"hills 1 500\n", 1, 400, "hills 1 500\nhills sha256=h1 1 400\n"},
        {"hills 1 500\n", 1, 600, "hills 1 500\n"},
        // Another pack of the same name is no best of this one.
        {"hills sha256=h2 1 100\n", 1, 400, "hills sha256=h2 1 100\nhills sha256=h1 1 400\n"},
    };
    for (const CASE& c : cases) {
        CSplitBests bests;
        bests.Parse(c.before);
        bests.Offer(hills, c.level, c.ticks);
        EXPECT_EQ(bests.Text(), c.after) << c.before;
    }
    // Numbers growing shorter and longer move the lines after them.
    CSplitBests bests;
    bests.Parse("a sha256=x 1 1000\na sha256=x 2 2000\na sha256=x 3 3000\n");
    const PACKID a{"a", "x"};
    bests.Offer(a, 1, 5);
    bests.Offer(a, 3, 7);
    bests.Offer(a, 2, 99);
    EXPECT_EQ(bests.Text(), "a sha256=x 1 5\na sha256=x 2 99\na sha256=x 3 7\n");
    EXPECT_EQ(bests.Best(a, 3), 7);
}

// Which line a pack's best comes from: its own (name and hash), else a name's
// line from before the hashes, never another pack's of the same name.
TEST(SplitBests, APacksBestIsItsOwnThenItsNames) {
    const char* text =
        "hills 1 500\nhills sha256=h2 1 100\nhills sha256=h3 1 700\ndales 2 40\n"
        "hills sha256= 2 5\nhills sha256=h1 two 5\n";
    struct CASE {
        PACKID pack;
        int level;
        int64_t want;
    } cases[] = {
        {{"hills", "h1"}, 1, 500},  // the name's line
        {{"hills", "h2"}, 1, 100},  // its own, faster
        {{"hills", "h3"}, 1, 700},  // its own, though slower than the name's
        {{"dales", "h2"}, 1, -1},   // another level
        {{"dales", "h2"}, 2, 40},  {{"hills", "h1"}, 2, -1},  // the broken lines count for nothing
        {{"vales", "h1"}, 1, -1},
    };
    CSplitBests bests;
    bests.Parse(text);
    for (const CASE& c : cases)
        EXPECT_EQ(bests.Best(c.pack, c.level), c.want) << c.pack.name << " " << c.pack.sha256;
}

TEST(SplitBests, AFailedWriteLosesNothing) {
    CTempDir dir("splits");
    ASSERT_FALSE(dir.Path().empty());
    const std::string path = dir.File("splits");
    std::string error;
    { std::ofstream(path, std::ios::binary) << "# mine\nbuiltin 1 500\n"; }
    CSplitBests bests;
    ASSERT_TRUE(bests.Read(path, &error)) << error;
    bests.Offer(BUILTIN, 1, 400);
    // Where the new file would go stands a folder with a file in it: the
    // write fails, as on a full disk, and the old file stays as it was.
    const std::string blocker = path + ".new";
    ASSERT_EQ(mkdir(blocker.c_str(), 0700), 0);
    { std::ofstream(blocker + "/x") << "x"; }
    EXPECT_FALSE(bests.Write(path, &error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_EQ(ReadAll(path), "# mine\nbuiltin 1 500\n");
    ASSERT_EQ(unlink((blocker + "/x").c_str()), 0);
    ASSERT_EQ(rmdir(blocker.c_str()), 0);
    ASSERT_TRUE(bests.Write(path, &error)) << error;
    EXPECT_EQ(ReadAll(path),
              "# mine\nbuiltin 1 500\nbuiltin sha256=" + BUILTIN.sha256 + " 1 400\n");

    // Not a regular file: refused, and never written over.
    const std::string folder = dir.File("folder");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    CSplitBests other;
    EXPECT_FALSE(other.Read(folder, &error));
    other.Offer(BUILTIN, 1, 1);
    EXPECT_FALSE(other.Write(folder, &error));
    struct stat st;
    EXPECT_TRUE(stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}
