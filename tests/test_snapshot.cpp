// Snapshots: a game restored into a new shell goes on exactly as the one it
// was taken from, tick for tick, pixel for pixel and sample for sample; a
// damaged snapshot changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "core/keys.h"
#include "core/snapshot.h"
#include "sound/sound_headless.h"
#include "tape/tape.h"
#include "tape/tape_runner.h"
#include "tape/trace.h"
#include "tools/headless_shell.h"
#include "world/checksum.h"

namespace {

constexpr int64_t EVERY = 50;

// What one tick left behind.
struct TICKSEEN {
    std::string trace;
    uint64_t state;
    uint64_t frame;
    std::vector<uint8_t> heard;
};

struct SAVED {
    int64_t tick;
    std::vector<uint8_t> snapshot;
    uint64_t state;
    HEADLESSQUEUE queue;
};

uint64_t FrameHash(CHeadlessShell& shell) {
    return XXH3_64bits(shell.graph.GetLines()[0], sizeof(uint32_t) * VIEW_WIDTH * VIEW_HEIGHT);
}

TICKSEEN Seen(CHeadlessShell& shell, std::vector<uint8_t>&& heard) {
    return {TraceLine(shell.game, shell.ticks), StateChecksum(shell.game), FrameHash(shell),
            std::move(heard)};
}

TAPE ReadTapeOrFail(const std::filesystem::path& path) {
    TAPE tape;
    std::string error;
    EXPECT_TRUE(ReadTapeFile(path.string(), &tape, nullptr, &error)) << error;
    return tape;
}

std::vector<std::filesystem::path> Tapes() {
    std::vector<std::filesystem::path> list;
    for (const auto& e : std::filesystem::directory_iterator(TAVRONA_SOURCE_DIR "/tests/tapes"))
        if (e.path().extension() == ".tape") list.push_back(e.path());
    std::sort(list.begin(), list.end());
    return list;
}

// Uninterrupted play, with a snapshot after every 50th tick.
void PlayThrough(const TAPE& tape, std::vector<TICKSEEN>* seen, std::vector<SAVED>* saved) {
    CHeadlessShell shell(true);
    std::vector<uint8_t> heard;
    CTapeRunner runner(tape, shell.game, CTapeRunner::ToControl(shell.control), [&] {
        shell.Tick(true, &heard);
        seen->push_back(Seen(shell, std::move(heard)));
        heard.clear();
        if (shell.ticks % EVERY == 0)
            saved->push_back(
                {shell.ticks, shell.Snapshot(), StateChecksum(shell.game), HeadlessSoundQueue()});
        return true;
    });
    ASSERT_TRUE(runner.Run());
    ASSERT_FALSE(runner.Mismatched());
}

TEST(Snapshot, EveryFiftiethTickOfEveryTapeGoesOnAsIfNeverStopped) {
    const auto tapes = Tapes();
    ASSERT_FALSE(tapes.empty());
    for (const auto& path : tapes) {
        SCOPED_TRACE(path.filename().string());
        const TAPE tape = ReadTapeOrFail(path);
        std::vector<TICKSEEN> seen;
        std::vector<SAVED> saved;
        PlayThrough(tape, &seen, &saved);
        ASSERT_EQ(static_cast<int64_t>(seen.size()), tape.ticks);
        for (const SAVED& s : saved) {
            SCOPED_TRACE("restored at tick " + std::to_string(s.tick));
            CHeadlessShell shell(true);
            // What the new shell did before must not matter: a game runs in it first.
            shell.control.OnKeys(KEY_START);
            shell.control.OnKeys(KEY_RIGHT);
            for (int i = 0; i < 7; ++i)
                shell.Tick(true);
            std::string error;
            ASSERT_TRUE(shell.Restore(s.snapshot, s.tick, &s.state, &error)) << error;
            HeadlessSoundSetQueue(s.queue);
            EXPECT_EQ(StateChecksum(shell.game), s.state);
            // Taken again at once, it is the same bytes.
            EXPECT_EQ(shell.Snapshot(), s.snapshot);

            std::vector<uint8_t> heard;
            int64_t differ = -1;
            CTapeRunner runner(tape, shell.game, CTapeRunner::ToControl(shell.control), [&] {
                shell.Tick(true, &heard);
                const TICKSEEN now = Seen(shell, std::move(heard));
                heard.clear();
                const TICKSEEN& then = seen[shell.ticks - 1];
                if (differ < 0 && (now.trace != then.trace || now.state != then.state ||
                                   now.frame != then.frame || now.heard != then.heard)) {
                    differ = shell.ticks;
                    ADD_FAILURE() << "tick " << shell.ticks << ": trace " << now.trace << " vs "
                                  << then.trace << (now.frame != then.frame ? ", frame" : "")
                                  << (now.heard != then.heard ? ", sound" : "");
                }
                return differ < 0;
            });
            ASSERT_EQ(runner.StartAt(s.tick), shell.control.prevKeys);
            runner.Run();
            EXPECT_FALSE(runner.Mismatched()) << "checkpoint at " << runner.MismatchTick();
            EXPECT_TRUE(runner.Done());
            size_t later = 0;
            for (const TAPECHECK& c : tape.checks)
                later += c.tick >= s.tick ? 1 : 0;
            later += tape.hasEnd && tape.end.ticks >= s.tick ? 1 : 0;
            EXPECT_EQ(static_cast<size_t>(runner.Checked()), later);
            if (differ >= 0) return;
        }
    }
}

// One game and its snapshot at a tick where much is going on.
class Damaged : public ::testing::Test {
protected:
    void SetUp() override {
        const TAPE tape = ReadTapeOrFail(TAVRONA_SOURCE_DIR "/tests/tapes/playthrough_power.tape");
        CTapeRunner runner(tape, shell.game, CTapeRunner::ToControl(shell.control), [this] {
            shell.Tick(true);
            return true;
        });
        runner.Run(600);
        good = shell.Snapshot();
        state = StateChecksum(shell.game);
    }
    CHeadlessShell shell{true};
    std::vector<uint8_t> good;
    uint64_t state = 0;
};

void Put(std::vector<uint8_t>& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

// Offsets in the layout: format, then the world's header (level, level
// record, scroll, next column, three blink values, the picture's bool and
// colour, hero, count), then the objects (slot, class, nine common fields...).
constexpr size_t AT_LEVEL = 4, AT_LEVEL_RECORD = 8, AT_PICTURE = 32, AT_HERO = 37, AT_COUNT = 41,
                 AT_FIRST_SLOT = 45, AT_FIRST_CLASS = 49;

TEST_F(Damaged, RefusedBeforeAnythingChanges) {
    struct CASE {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> spoil;
        const char* says;
    };
    const CASE cases[] = {
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }, "not a snapshot"},
        {"another format", [](std::vector<uint8_t>& b) { Put(b, 0, SNAPSHOT_FORMAT + 1); },
         "not a snapshot"},
        {"cut in the world", [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }, "cut short"},
        {"cut in the sound", [](std::vector<uint8_t>& b) { b.pop_back(); }, "sound part"},
        {"a byte too many", [](std::vector<uint8_t>& b) { b.push_back(0); }, "sound part"},
        {"no such level", [](std::vector<uint8_t>& b) { Put(b, AT_LEVEL, 7); }, "level"},
        {"no such level record", [](std::vector<uint8_t>& b) { Put(b, AT_LEVEL_RECORD, 9); },
         "level"},
        {"hero past the objects", [](std::vector<uint8_t>& b) { Put(b, AT_HERO, 100000); }, "hero"},
        {"more objects than slots", [](std::vector<uint8_t>& b) { Put(b, AT_COUNT, 5000); },
         "number of objects"},
        {"slot past the pool", [](std::vector<uint8_t>& b) { Put(b, AT_FIRST_SLOT, 4096); },
         "slot"},
        {"no such class", [](std::vector<uint8_t>& b) { Put(b, AT_FIRST_CLASS, 99); },
         "no known class"},
        {"a field changed", [](std::vector<uint8_t>& b) { b[AT_FIRST_CLASS + 4 + 8] ^= 1; },
         "checksum"},
        {"a bool that is 2", [](std::vector<uint8_t>& b) { b[AT_PICTURE] = 2; }, "world's part"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bad = good;
        c.spoil(bad);
        std::string error;
        EXPECT_FALSE(shell.Restore(bad, 600, &state, &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(StateChecksum(shell.game), state);
        EXPECT_EQ(shell.Snapshot(), good);
    }
    std::string error;
    EXPECT_TRUE(shell.Restore(good, 600, &state, &error)) << error;
}

// Another world holding a slot the snapshot needs: refused, and it stays empty.
TEST_F(Damaged, ASlotAnotherGameHoldsIsRefused) {
    CHeadlessShell other(false);
    std::string error;
    EXPECT_FALSE(other.Restore(good, 600, nullptr, &error));
    EXPECT_NE(error.find("is taken"), std::string::npos) << error;
    EXPECT_EQ(other.game.objects.size(), 0u);
    // Its own slots are the game's to reuse.
    EXPECT_TRUE(shell.Restore(good, 600, &state, &error)) << error;
}

}  // namespace
