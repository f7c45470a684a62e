// A session as both desktop shells run it: a tape shown twice, a recording
// whose last keys came after its last tick, and a recording whose disk fills.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/options.h"
#include "app/session.h"
#include "core/keys.h"
#include "objects/bimlo.h"
#include "tape/tape.h"
#include "tape/tape_runner.h"
#include "tests/support/temp_dir.h"
#include "tools/headless_shell.h"
#include "world/checksum.h"

namespace {

// Plays a tape into a fresh game as --verify does: true when every
// checkpoint and the end line hold.
bool Verifies(const std::string& path, std::string* why) {
    TAPE tape;
    if (!ReadTapeFile(path, &tape, nullptr, why)) return false;
    CHeadlessShell shell(false);
    CTapeRunner runner(tape, shell.game, CTapeRunner::ToControl(shell.control), [&] {
        shell.Tick(true);
        return true;
    });
    runner.Run(-1, true);
    if (runner.Mismatched()) {
        *why = "differs at tick " + std::to_string(runner.MismatchTick());
        return false;
    }
    return runner.Checked() > 0;
}

// A tape shown again from the start plays as it did the first time: the
// animation phase shared by the world starts from its first value again,
// wherever the first showing left it.
TEST(Session, TapeShownTwicePlaysTheSameBothTimes) {
    CHeadlessShell shell(false);
    CSession session(shell.control, shell.graphMan, shell.soundMan, shell.game);
    const std::string tape = TAVRONA_SOURCE_DIR "/tests/tapes/playthrough_small.tape";
    OPTIONS options;
    options.play = tape;
    std::string error;
    ASSERT_TRUE(session.Start(options, &error)) << error;
    // Then dropped on the window again.
    for (int showing = 1; showing <= 2; ++showing) {
        SCOPED_TRACE(showing);
        if (showing == 2) {
            ASSERT_TRUE(session.Load(tape, &error)) << error;
        }
        // Past the first checkpoint (tick 100), stopping mid-way through the
        // phase's cycle.
        session.Tick(137);
        EXPECT_EQ(session.Ticks(), 137);
        EXPECT_EQ(session.TakeMessage(), "");
    }
}

// Keys pressed after the last tick wait for a tick that never comes: the
// world stays as that tick left it, which the end line holds, so the tape
// verifies. Sent at once, they would change the world (Enter starts a game,
// a jump starts) past what the tape plays.
TEST(Session, RecordingEndingOnKeysVerifies) {
    const struct {
        const char* what;
        int ticksPlayed;  // 0: still on the help screen
        int lastKeys;
    } cases[] = {{"Enter on the help screen", 0, KEY_START}, {"a jump", 40, KEY_JUMP}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTempDir dir("tavrona_session");
        ASSERT_FALSE(dir.Path().empty());
        const std::string path = dir.File("run.tape");
        {
            CHeadlessShell shell(false);
            CSession session(shell.control, shell.graphMan, shell.soundMan, shell.game);
            OPTIONS options;
            options.record = path;
            std::string error;
            ASSERT_TRUE(session.Start(options, &error)) << error;
            if (c.ticksPlayed > 0) {
                session.PlayerKeys(KEY_START);
                session.PlayerKeys(0);
                session.Tick(c.ticksPlayed);
            } else {
                session.Tick(3);
            }
            const uint64_t before = StateChecksum(shell.game);
            session.PlayerKeys(c.lastKeys);
            EXPECT_EQ(session.SentKeys(), c.lastKeys);
            EXPECT_EQ(StateChecksum(shell.game), before) << "the keys wait for the next tick";
            std::string messages;
            EXPECT_TRUE(session.Finish(&messages)) << messages;
        }
        std::string why;
        EXPECT_TRUE(Verifies(path, &why)) << why << "\n" << ReadAll(path);
    }
}

// Between two ticks the world stays as the last tick left it; every change
// of the keys made meanwhile reaches it, in order, before the next tick. A
// press let go before that tick still counts: Enter tapped on the help
// screen starts a game, a jump tapped starts a jump.
TEST(Session, KeysBetweenTicksWaitAndAllGoBeforeTheNext) {
    CHeadlessShell shell(false);
    CSession session(shell.control, shell.graphMan, shell.soundMan, shell.game);
    std::string error;
    ASSERT_TRUE(session.Start(OPTIONS(), &error)) << error;
    session.Tick(3);
    const uint64_t idle = StateChecksum(shell.game);
    session.PlayerKeys(KEY_START);
    session.PlayerKeys(0);
    EXPECT_EQ(StateChecksum(shell.game), idle);
    EXPECT_EQ(shell.game.hero, nullptr);
    session.Tick(1);
    ASSERT_NE(shell.game.hero, nullptr) << "the tapped start key was lost";
    session.Tick(20);
    const int y = shell.game.hero->y;
    session.PlayerKeys(KEY_JUMP);
    session.PlayerKeys(KEY_RIGHT);
    EXPECT_EQ(shell.control.prevKeys, 0);
    session.Tick(4);
    EXPECT_EQ(shell.control.prevKeys, KEY_RIGHT);
    EXPECT_LT(shell.game.hero->y, y) << "the tapped jump was lost";
}

// A file size limit stands in for a full disk. The failure is told once,
// when it happens, and shown over the picture at once; the game goes on; at
// the end only where the tape is kept is told, and the session fails.
TEST(Session, DiskFullMidwayIsToldOnceAndShownAtOnce) {
    CTempDir dir("tavrona_session");
    ASSERT_FALSE(dir.Path().empty());
    const std::string path = dir.File("full.tape");
    CHeadlessShell shell(false);
    CSession session(shell.control, shell.graphMan, shell.soundMan, shell.game);
    OPTIONS options;
    options.record = path;
    CFileSizeLimit full(200);
    ASSERT_TRUE(full.Set());

    std::string error;
    const bool started = session.Start(options, &error);
    session.PlayerKeys(KEY_START);
    session.PlayerKeys(KEY_RIGHT);
    // Tick by tick, as a shell asks for messages.
    std::vector<std::string> told;
    int64_t toldAt = -1;
    int64_t bandAt = -1;
    for (int i = 0; i < 400; ++i) {
        session.Tick(1);
        std::string m = session.TakeMessage();
        if (!m.empty()) {
            told.push_back(m);
            if (toldAt < 0) toldAt = session.Ticks();
        }
        // Drawn before the next tick: the top row is the notice's dark band.
        if (bandAt < 0 && shell.graph.GetLines()[1][0] == 0 && shell.graph.GetLines()[1][287] == 0)
            bandAt = session.Ticks();
    }
    std::string atEnd;
    const bool finished = session.Finish(&atEnd);
    full.Lift();

    ASSERT_TRUE(started) << error;
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0],
              "cannot write " + path + ".part: File too large; the game goes on unrecorded");
    EXPECT_GT(toldAt, 0);
    EXPECT_EQ(bandAt, toldAt);
    EXPECT_EQ(session.Ticks(), 400);
    EXPECT_FALSE(finished);
    EXPECT_EQ(atEnd.find("File too large"), std::string::npos) << atEnd;
    EXPECT_NE(atEnd.find(" is kept in " + path + ".part"), std::string::npos) << atEnd;
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
