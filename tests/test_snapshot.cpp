// Snapshots: a game restored into a new shell goes on exactly as the one it
// was taken from, tick for tick, pixel for pixel and sample for sample; a
// damaged snapshot changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "core/keys.h"
#include "core/rewind.h"
#include "core/snapshot.h"
#include "objects/bimlo.h"
#include "sound/sound_headless.h"
#include "tape/savestate.h"
#include "tape/tape.h"
#include "tape/tape_runner.h"
#include "tape/trace.h"
#include "tools/headless_shell.h"
#include "world/checksum.h"
#include "world/game.h"

namespace {

// Ticks between snapshots. A snapshot is played on to the end of its tape, so halving this about
// quadruples the work per tape: 500 ticks give ten snapshots and 450 + 400 + ... + 0 = 2250 ticks
// played again.
constexpr int64_t EVERY = 50;

// What one tick left behind.
struct TICKSEEN {
    // Readable text, printed in the failure message, while the hashes only tell that something
    // differs.
    std::string trace;
    uint64_t state;
    uint64_t frame;
    // The sound bytes of this one tick; the buffer is moved out and cleared after each tick.
    std::vector<uint8_t> heard;
};

// Enough to go on from one tick in a new shell. The headless sound queue is kept beside the
// snapshot because it is read and set through free functions, not through the shell.
struct SAVED {
    int64_t tick;
    std::vector<uint8_t> snapshot;
    uint64_t state;
    HEADLESSQUEUE queue;
};

uint64_t FrameHash(CHeadlessShell& shell) {
    // Hashes one block starting at the first row, so it counts on the rows lying one after another
    // in memory with no gap.
    return XXH3_64bits(shell.graph.GetLines()[0], sizeof(uint32_t) * VIEW_WIDTH * VIEW_HEIGHT);
}

// Takes over the sound buffer, so the caller has to clear it before using it for the next tick.
TICKSEEN Seen(CHeadlessShell& shell, std::vector<uint8_t>&& heard) {
    return {TraceLine(shell.game, shell.ticks), StateChecksum(shell.game), FrameHash(shell),
            std::move(heard)};
}

TAPE ReadTapeOrFail(const std::filesystem::path& path) {
    TAPE tape;
    std::string error;
    // EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value. After
    // a failure the caller still gets a tape, perhaps an empty one, and goes on.
    EXPECT_TRUE(ReadTapeFile(path.string(), &tape, nullptr, &error)) << error;
    return tape;
}

std::vector<std::filesystem::path> Tapes() {
    std::vector<std::filesystem::path> list;
    for (const auto& e : std::filesystem::directory_iterator(TAVRONA_SOURCE_DIR "/tests/tapes"))
        if (e.path().extension() == ".tape") list.push_back(e.path());
    // A directory iterator gives no fixed order; sorting keeps the run and its failure output the
    // same from one machine to the next.
    std::sort(list.begin(), list.end());
    return list;
}

// Uninterrupted play, with a snapshot after every 50th tick.
void PlayThrough(const TAPE& tape, std::vector<TICKSEEN>* seen, std::vector<SAVED>* saved) {
    // Local on purpose: object slots are shared between the worlds of one process, so this shell
    // has to be gone before a snapshot is restored into another. A shell still alive would make
    // Restore refuse with a taken slot.
    CHeadlessShell shell(true);
    std::vector<uint8_t> heard;
    CTapeRunner runner(tape, shell.game, CTapeRunner::ToControl(shell.control), [&] {
        shell.Tick(true, &heard);
        seen->push_back(Seen(shell, std::move(heard)));
        heard.clear();
        // Taken after the tick has been recorded, so a snapshot at tick 50 belongs with seen[49]
        // and play from it goes on with seen[50].
        if (shell.ticks % EVERY == 0)
            saved->push_back(
                {shell.ticks, shell.Snapshot(), StateChecksum(shell.game), HeadlessSoundQueue()});
        return true;
    });
    // A failed ASSERT leaves only this helper, not the test that called it. The caller's check of
    // the number of recorded ticks stops a run that ended early.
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
            // Objects filled in where they were, made anew or gone, the grid
            // must list each in the cell of its restored box.
            EXPECT_TRUE(shell.game.GridInStep());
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
        // Stops after 600 ticks, the tick number the tests below hand to Restore and write into
        // savestates; change them together.
        runner.Run(600);
        good = shell.Snapshot();
        state = StateChecksum(shell.game);
    }
    // gtest builds a new fixture for each test, so every test starts from a fresh shell played to
    // the same tick.
    CHeadlessShell shell{true};
    std::vector<uint8_t> good;
    // Checksum of the game at the very tick of the good snapshot; the two are only valid as a
    // pair.
    uint64_t state = 0;
};

// Overwrites four bytes, lowest first, without changing the length: Put(b, 4, 7) leaves 07 00 00
// 00 at offsets 4 to 7. The buffer must reach at least to at + 4. Going through uint32_t keeps the
// shift well defined for negative values.
void Put(std::vector<uint8_t>& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

// Offsets in the layout: format, then the world's header (level, level
// record, scroll, next column, three blink values, the picture's bool and
// colour, hero, count), then the objects (slot, class, nine common fields...).
constexpr size_t AT_LEVEL = 4, AT_LEVEL_RECORD = 8, AT_PICTURE = 32, AT_HERO = 37, AT_COUNT = 41,
                 AT_FIRST_SLOT = 45, AT_FIRST_CLASS = 49;

// Where the hero's record starts: its pool slot and class number, as the
// snapshot writes them.
size_t HeroRecord(const std::vector<uint8_t>& b, const CGame& game) {
    std::vector<uint8_t> head(8);
    Put(head, 0, CObject::PoolSlot(game.hero));
    Put(head, 4, CLASS_BIMLO);
    const auto at = std::search(b.begin() + AT_FIRST_SLOT, b.end(), head.begin(), head.end());
    EXPECT_NE(at, b.end());
    return static_cast<size_t>(at - b.begin());
}

// In the hero's record: the slot, the class, nine common fields, then its
// form and frame, then whether it faces left.
constexpr size_t HERO_FACING_LEFT = 8 + 9 * 4 + 2 * 4;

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
        {"a star colour that is no colour",
         [](std::vector<uint8_t>& b) { Put(b, AT_PICTURE + 1, 0x7F000000); }, "star colour"},
        {"a bool of the hero's own that is 2",
         [this](std::vector<uint8_t>& b) { b[HeroRecord(b, shell.game) + HERO_FACING_LEFT] = 2; },
         "a bool that is neither"},
        // Sums of these would overflow in the collision grid.
        {"an object far off",
         [](std::vector<uint8_t>& b) { Put(b, AT_FIRST_CLASS + 4 + 8, 2147483605); },
         "out of range"},
        {"a scroll far off", [](std::vector<uint8_t>& b) { Put(b, AT_LEVEL_RECORD + 4, 1 << 30); },
         "scroll position"},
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
    // The fixture's shell is still alive and its objects hold the slots named in the snapshot.
    CHeadlessShell other(false);
    std::string error;
    // No checksum is given, so the refusal has to come from the slots.
    EXPECT_FALSE(other.Restore(good, 600, nullptr, &error));
    EXPECT_NE(error.find("is taken"), std::string::npos) << error;
    EXPECT_EQ(other.game.objects.size(), 0u);
    // Its own slots are the game's to reuse.
    EXPECT_TRUE(shell.Restore(good, 600, &state, &error)) << error;
}

}  // namespace

namespace {

// Savestate texts that are whole to the digest but wrong inside: the reader
// must tell what, as a hand-made or mis-written file would show it.
TEST_F(Damaged, SaveStateTextsRefusedWithTheirReason) {
    SAVESTATE good_state;
    good_state.game = "1.0.0";
    good_state.tick = 600;
    good_state.state = state;
    good_state.snapshot = good;
    // Not the tape the snapshot was played from: the reader accepts it because it lasts 600 ticks,
    // the same as the tick above.
    good_state.tape = "#! tavrona-tape 1\n600 -\n";
    SAVESTATE back;
    std::string error;
    ASSERT_TRUE(ReadSaveState(SaveStateText(good_state), &back, &error)) << error;
    EXPECT_EQ(back.snapshot, good);
    EXPECT_EQ(back.tape, good_state.tape);

    struct CASE {
        const char* name;
        std::function<void(SAVESTATE&)> spoil;
        const char* says;
    };
    const CASE cases[] = {
        {"a snapshot byte changed", [](SAVESTATE& s) { s.snapshot[61] ^= 1; },
         "does not give the state's checksum"},
        {"another state", [](SAVESTATE& s) { s.state ^= 1; }, "checksum"},
        {"a tape too short", [](SAVESTATE& s) { s.tape = "599 -\n"; }, "plays 599 ticks, not 600"},
        {"a tape that does not read", [](SAVESTATE& s) { s.tape = "600 X\n"; }, ":1:"},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        SAVESTATE bad = good_state;
        c.spoil(bad);
        EXPECT_FALSE(ReadSaveState(SaveStateText(bad), &back, &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }

    // Changed after writing: the digest says so, whatever the change.
    const std::string text = SaveStateText(good_state);
    const struct {
        const char* name;
        std::string text;
        const char* says;
    } texts[] = {
        {"one byte",
         [&] {
             std::string t = text;
             // Flips a single bit, which for a letter changes only its case: 'a' (0x61) becomes
             // 'A' (0x41).
             t[t.size() / 2] ^= 0x20;
             return t;
         }(),
         "digest does not fit"},
        {"cut", text.substr(0, text.size() - 30), "cut short"},
        {"CR LF", std::regex_replace(text, std::regex("\n"), "\r\n"), "digest"},
        {"a newer format", std::regex_replace(text, std::regex("state 1"), "state 2"), "digest"},
        {"not a state", "#! tavrona-tape 1\n5 -\n", "not a savestate"},
        {"empty", "", "not a savestate"},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.name);
        EXPECT_FALSE(ReadSaveState(t.text, &back, &error));
        EXPECT_NE(error.find(t.says), std::string::npos) << error;
    }
}

}  // namespace

namespace {

// The ring goes back into the very game it follows, which has moved on: every
// object restored in place or made again must give the tick as it was.
TEST(Rewind, EveryTickKeptComesBackAsItWas) {
    const TAPE tape = ReadTapeOrFail(TAVRONA_SOURCE_DIR "/tests/tapes/playthrough_power.tape");
    CHeadlessShell shell(true);
    const GAMEPARTS parts{&shell.game, &shell.control, &shell.soundMan, &shell.graphMan};
    constexpr int64_t KEEP = 300;
    CRewind ring(KEEP, 10);
    std::vector<std::vector<uint8_t>> snapshots;
    std::vector<uint64_t> frames;
    CTapeRunner runner(
        tape, shell.game,
        [&](int mask) {
            ring.Keys(mask);
            shell.control.OnKeys(mask);
        },
        [&] {
            shell.Tick(true);
            ring.Push(shell.ticks, parts);
            snapshots.push_back(shell.Snapshot());
            frames.push_back(FrameHash(shell));
            return true;
        });
    runner.Run(1500);
    EXPECT_LE(ring.Oldest(), ring.Newest() - KEEP);
    EXPECT_GT(ring.Oldest(), 1000);
    std::string error;
    EXPECT_FALSE(ring.Seek(
        ring.Oldest() - 1, parts, [] {}, &error));
    // Backwards, then forwards again, then backwards across a snapshot's gap.
    std::vector<int64_t> order;
    for (int64_t at = ring.Newest(); at >= ring.Oldest(); at -= 13)
        order.push_back(at);
    order.push_back(ring.Newest());
    order.push_back(ring.Oldest());
    for (int64_t at : order) {
        SCOPED_TRACE("tick " + std::to_string(at));
        ASSERT_TRUE(ring.Seek(
            at, parts, [&] { shell.control.OnTimer(); }, &error))
            << error;
        EXPECT_EQ(shell.Snapshot(), snapshots[at - 1]);
        EXPECT_TRUE(shell.game.GridInStep());
        shell.control.OnTimer();  // the next frame, drawn from the restored game
        std::string e2;
        ASSERT_TRUE(ring.Seek(
            at, parts, [&] { shell.control.OnTimer(); }, &e2))
            << e2;
    }
    // Cut there and play on: the same as the first time.
    const int64_t from = ring.Oldest() + 55;
    ASSERT_TRUE(ring.Seek(
        from, parts, [&] { shell.control.OnTimer(); }, &error))
        << error;
    ring.Cut(from);
    EXPECT_EQ(ring.Newest(), from);
    // The tape clock and the device go back with the game.
    shell.ticks = from;
    HeadlessSoundResume(shell.Now());
    CTapeRunner again(tape, shell.game, CTapeRunner::ToControl(shell.control), [&] {
        shell.Tick(true);
        EXPECT_EQ(FrameHash(shell), frames[shell.ticks - 1]) << "tick " << shell.ticks;
        EXPECT_EQ(shell.Snapshot(), snapshots[shell.ticks - 1]) << "tick " << shell.ticks;
        return shell.ticks < 1500;
    });
    ASSERT_EQ(again.StartAt(from), shell.control.prevKeys);
    again.Run(1500 - from);
}

}  // namespace
