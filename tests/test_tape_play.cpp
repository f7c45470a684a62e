// Playing and recording tapes: the checksum along a run, the player's key
// messages and checkpoints, and what the recorder writes, also when the disk
// fills.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "core/keys.h"
#include "tape/tape.h"
#include "tape/tape_recorder.h"
#include "tape/tape_runner.h"
#include "tape/tape_stamp.h"
#include "tests/support/temp_dir.h"
#include "tools/headless_shell.h"
#include "world/checksum.h"

namespace {

TEST(ChecksumRun, AlikeInTwoIdenticalRunsAndChangingAsTheyPlay) {
    auto run = [](std::vector<uint64_t>* states) {
        CHeadlessShell shell(false);
        shell.control.OnKeys(KEY_START);
        shell.control.OnKeys(0);
        for (int i = 0; i < 300; ++i) {
            if (i == 20) shell.control.OnKeys(KEY_RIGHT);
            shell.Tick(true);
            states->push_back(StateChecksum(shell.game));
        }
    };
    std::vector<uint64_t> a, b;
    run(&a);
    run(&b);
    EXPECT_EQ(a, b);
    EXPECT_NE(a[100], a[299]);
}

// Each test's own folder, so that parallel runs do not meet.
class TempDir {
public:
    TempDir() {
        std::string pattern = ::testing::TempDir() + "tavrona_tape_XXXXXX";
        path = mkdtemp(pattern.data()) != nullptr ? pattern : "";
        EXPECT_FALSE(path.empty());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return path + "/" + name; }

private:
    std::string path;
};

TAPE Parse(const std::string& text) {
    std::istringstream in(text);
    TAPE tape;
    std::string error;
    EXPECT_TRUE(ReadTape(in, &tape, &error)) << error << "\n" << text;
    return tape;
}

struct PLAYED {
    bool same = true;
    int64_t ticks = 0;
    int checked = 0;
    int64_t mismatchTick = -1;
    std::string end;
};

// Plays a tape into a fresh game as the replay tool's --verify does.
PLAYED Play(const TAPE& tape) {
    CHeadlessShell shell(false);
    CTapeRunner runner(tape, shell.game, CTapeRunner::ToControl(shell.control), [&] {
        shell.Tick(true);
        return true;
    });
    PLAYED p;
    runner.Run(-1, true);
    if (runner.Mismatched()) {
        p.same = false;
        p.mismatchTick = runner.MismatchTick();
        EXPECT_NE(runner.Want(), runner.Got());
    }
    p.ticks = runner.Ticks();
    p.checked = runner.Checked();
    p.end = TapeEndLine(shell.game, shell.ticks);
    return p;
}

// A session as a shell runs it: every key message goes to the recorder and
// then to the controller; the recorder sees every tick.
class CSession {
public:
    CHeadlessShell shell{false};
    CTapeRecorder recorder;

    void Keys(int mask) {
        recorder.Keys(shell.game, mask);
        shell.control.OnKeys(mask);
    }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            shell.Tick(true);
            recorder.AfterTick(shell.game);
        }
    }
    // The first ticks of the whole-game tape, sent as a keyboard sends them
    // (every message, repeats too), with keys that go down and up between
    // two ticks while the hero drops in (which leaves the run as it was).
    void Play(int64_t ticks) {
        std::ifstream in(TAVRONA_SOURCE_DIR "/tests/tapes/playthrough_small.tape",
                         std::ios::binary);
        TAPE tape;
        std::string error;
        ASSERT_TRUE(ReadTape(in, &tape, &error)) << error;
        int64_t done = 0;
        for (const TAPESTEP& step : tape.steps) {
            Keys(step.keys);
            for (int64_t i = 0; i < step.count && done < ticks; ++i, ++done) {
                if (done == 5 || done == 7) {
                    Keys(step.keys | (done == 5 ? KEY_JUMP : KEY_FIRE));
                    Keys(step.keys);
                }
                Ticks(1);
            }
        }
        ASSERT_EQ(done, ticks);
    }
};

TEST(TapeRecorder, WritesEveryKeyMessageAndVerifies) {
    TempDir dir;
    const std::string path = dir / "run.tape";
    std::string expectedEnd;
    {
        CSession s;
        std::string error;
        ASSERT_TRUE(s.recorder.Open(path, &error)) << error;
        EXPECT_TRUE(std::filesystem::exists(path + ".part"));
        s.Keys(KEY_START);
        s.Ticks(1);
        // Three messages between two ticks; the repeated one sends nothing.
        s.Keys(KEY_RIGHT);
        s.Keys(KEY_RIGHT | KEY_JUMP);
        s.Keys(KEY_RIGHT | KEY_JUMP);
        s.Keys(KEY_RIGHT);
        s.Ticks(130);
        s.Keys(0);
        s.Ticks(5);
        ASSERT_TRUE(s.recorder.Close(s.shell.game, &error)) << error;
        EXPECT_FALSE(s.recorder.Failed());
        expectedEnd = TapeEndLine(s.shell.game, s.shell.ticks);
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
    const std::string text = ReadAll(path);
    const std::string masked = std::regex_replace(
        std::regex_replace(text, std::regex("state=[0-9a-f]{16}"), std::string("state=H")),
        std::regex("hero=[^ ]*"), std::string("hero=X"));
    // Lines of the open keys are cut at each flush (every 20 ticks) and at
    // each checkpoint; a line whose keys are held sends nothing.
    EXPECT_EQ(masked, "#! tavrona-tape 1\n#! game " TAVRONA_VERSION
                      "\n"
                      "1 E\n0 R\n0 RW\n19 R\n20 R\n20 R\n20 R\n20 R\n"
                      "#! at tick=100 state=H\n"
                      "20 R\n11 R\n5 -\n"
                      "#! end ticks=136 level=0 hero=X state=H\n");
    const PLAYED p = Play(Parse(text));
    EXPECT_TRUE(p.same);
    EXPECT_EQ(p.ticks, 136);
    EXPECT_EQ(p.checked, 2);  // tick 100 and the end
    EXPECT_EQ(p.end, expectedEnd);
}

// Keys pressed after the last tick change the world at once (a jump sets the
// hero's speed, Enter on the help screen starts a game), but no tick plays
// them: the end line must be what the last tick left, or the tape would
// not verify.
TEST(TapeRecorder, KeysAfterTheLastTickLeaveTheEndLineVerifying) {
    const struct {
        const char* what;
        int lastKeys;
        int ticksBefore;
    } cases[] = {{"a jump", KEY_JUMP, 40}, {"a new game", KEY_START, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir / "run.tape";
        {
            CSession s;
            std::string error;
            ASSERT_TRUE(s.recorder.Open(path, &error)) << error;
            if (c.ticksBefore > 0) {
                s.Keys(KEY_START);
                s.Keys(0);
                s.Ticks(c.ticksBefore);
            } else {
                s.Ticks(3);
            }
            const uint64_t before = StateChecksum(s.shell.game);
            s.Keys(c.lastKeys);
            ASSERT_NE(StateChecksum(s.shell.game), before) << "the keys must change the world";
            ASSERT_TRUE(s.recorder.Close(s.shell.game, &error)) << error;
        }
        const PLAYED p = Play(Parse(ReadAll(path)));
        EXPECT_TRUE(p.same) << ReadAll(path);
        EXPECT_EQ(p.checked, 1);
    }
}

TEST(TapeRunner, CutAndChangedTapes) {
    TempDir dir;
    const std::string path = dir / "long.tape";
    {
        CSession s;
        std::string error;
        ASSERT_TRUE(s.recorder.Open(path, &error)) << error;
        s.Play(640);
        ASSERT_TRUE(s.recorder.Close(s.shell.game, &error)) << error;
    }
    const std::string text = ReadAll(path);
    const PLAYED whole = Play(Parse(text));
    EXPECT_EQ(whole.end.find("hero=none"), std::string::npos) << whole.end;
    EXPECT_TRUE(whole.same);
    EXPECT_EQ(whole.checked, 7);  // six checkpoints and the end

    // Cut after the line that reaches tick 300, then a few lines further.
    const size_t at300 = text.find("#! at tick=300 ");
    ASSERT_NE(at300, std::string::npos);
    for (size_t cut : {at300, text.find('\n', at300) + 1}) {
        size_t further = cut;
        for (int i = 0; i < 3; ++i)
            further = text.find('\n', further) + 1;
        for (size_t end : {cut, further}) {
            const TAPE tape = Parse(text.substr(0, end));
            const PLAYED p = Play(tape);
            EXPECT_TRUE(p.same);
            EXPECT_EQ(p.ticks, tape.ticks);
            EXPECT_EQ(p.checked, end == at300 ? 2 : 3);
        }
    }

    // One key changed after tick 300: the checkpoint at 400 tells.
    std::smatch line;
    const std::string after = text.substr(text.find('\n', at300));
    ASSERT_TRUE(std::regex_search(after, line, std::regex("\n[1-9][0-9]* [UD]*R[WQ]*\n")));
    const size_t changed = text.size() - after.size() + line.position(0) + line.str(0).find('R');
    ASSERT_LT(changed, text.find("#! at tick=400 "));
    std::string edited = text;
    edited[changed] = 'L';
    const PLAYED p = Play(Parse(edited));
    EXPECT_FALSE(p.same);
    EXPECT_EQ(p.mismatchTick, 400);
    EXPECT_EQ(p.checked, 4);
}

TEST(TapeRunner, EndLineAloneIsChecked) {
    CHeadlessShell shell(false);
    shell.control.OnKeys(KEY_START);
    shell.Tick(true);
    shell.Tick(true);
    const std::string end = TapeEndLine(shell.game, 2);
    const PLAYED good = Play(Parse("#! tavrona-tape 1\n2 E\n" + end + "\n"));
    EXPECT_TRUE(good.same);
    EXPECT_EQ(good.checked, 1);
    const PLAYED bad = Play(Parse("#! tavrona-tape 1\n2 R\n" + end + "\n"));
    EXPECT_FALSE(bad.same);
    EXPECT_EQ(bad.mismatchTick, 2);
}

// A checkpoint may name a tick inside the next step; when that step is cut
// off the checkpoint is never reached.
TEST(TapeRunner, CheckpointInsideAStep) {
    CHeadlessShell shell(false);
    shell.control.OnKeys(KEY_START);
    shell.Tick(true);
    shell.Tick(true);
    shell.control.OnKeys(KEY_RIGHT);
    shell.Tick(true);
    shell.Tick(true);
    shell.Tick(true);
    const std::string head =
        "#! tavrona-tape 1\n2 E\n#! at tick=5 state=" + StateHex(StateChecksum(shell.game)) + "\n";
    const PLAYED whole = Play(Parse(head + "10 R\n"));
    EXPECT_TRUE(whole.same);
    EXPECT_EQ(whole.checked, 1);
    const PLAYED wrongKeys = Play(Parse(head + "10 L\n"));
    EXPECT_FALSE(wrongKeys.same);
    EXPECT_EQ(wrongKeys.mismatchTick, 5);
    const PLAYED cut = Play(Parse(head));
    EXPECT_TRUE(cut.same);
    EXPECT_EQ(cut.ticks, 2);
    EXPECT_EQ(cut.checked, 0);
}

TEST(TapeRecorder, PathThatCannotBeWritten) {
    TempDir dir;
    const std::string file = dir / "file";
    std::ofstream(file) << "x";
    CTapeRecorder recorder;
    std::string error;
    EXPECT_FALSE(recorder.Open(file + "/run.tape", &error));
    EXPECT_EQ(error, "cannot write " + file + "/run.tape.part: Not a directory");

    // A part file's name taken by a link to the full device: nothing is
    // written through it; the recording takes a name of its own.
    std::filesystem::create_symlink("/dev/full", dir / "full.tape.part");
    CTapeRecorder full;
    ASSERT_TRUE(full.Open(dir / "full.tape", &error)) << error;
    EXPECT_EQ(full.PartPath(), dir / "full.tape.1.part");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "full.tape.part"));
}

// The file size limit stands in for a full disk: writes beyond it fail part
// way, as they do when the disk fills.
TEST(TapeRecorder, DiskFullKeepsWhatWasFlushed) {
    TempDir dir;
    const std::string path = dir / "full.tape";
    constexpr rlim_t LIMIT = 400;
    CSession s;
    std::string error;
    CFileSizeLimit full(LIMIT);
    ASSERT_TRUE(full.Set());
    const bool opened = s.recorder.Open(path, &error);
    s.Play(1400);
    const bool closed = s.recorder.Close(s.shell.game, &error);
    full.Lift();
    ASSERT_TRUE(opened) << error;
    EXPECT_TRUE(s.recorder.Failed());
    EXPECT_FALSE(closed);
    EXPECT_EQ(error, "cannot write " + path + ".part: File too large");
    EXPECT_FALSE(std::filesystem::exists(path));

    const std::string text = ReadAll(path + ".part");
    EXPECT_LE(text.size(), LIMIT);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    const TAPE tape = Parse(text);
    EXPECT_FALSE(tape.hasEnd);
    EXPECT_GE(tape.checks.size(), 2u);
    const PLAYED p = Play(tape);
    EXPECT_TRUE(p.same);
    EXPECT_EQ(p.checked, static_cast<int>(tape.checks.size()));
}

// A practice cut writes the tape anew beside the part file and renames it
// over: a write that fails (the disk full) leaves the old part file as it
// was, whole, and the recording failed.
TEST(TapeRecorder, ACutThatCannotBeWrittenKeepsTheOldPartFile) {
    for (bool full : {false, true}) {
        SCOPED_TRACE(full ? "disk full" : "written");
        TempDir dir;
        const std::string path = dir / "cut.tape";
        CSession s;
        std::string error;
        ASSERT_TRUE(s.recorder.Open(path, &error)) << error;
        s.Play(300);
        const std::string before = ReadAll(path + ".part");
        ASSERT_FALSE(before.empty());
        TAPE run = Parse(s.recorder.Lines().Whole());
        s.recorder.Lines().Restart(run, 250, 0, 1, run.steps.back().keys);
        if (full) {
            CFileSizeLimit disk(100);
            ASSERT_TRUE(disk.Set());
            s.recorder.Rewrite();
        } else {
            s.recorder.Rewrite();
        }
        EXPECT_EQ(s.recorder.Failed(), full);
        const std::string after = ReadAll(path + ".part");
        if (full) {
            EXPECT_EQ(after, before);
            EXPECT_NE(s.recorder.Failure().find("cut.tape.part.new1: File too large"),
                      std::string::npos)
                << s.recorder.Failure();
        } else {
            EXPECT_EQ(Parse(after).ticks, 250);
            EXPECT_TRUE(Parse(after).assisted);
        }
        // No half-written file is left beside it.
        for (const auto& entry : std::filesystem::directory_iterator(dir / ""))
            EXPECT_EQ(entry.path().string().find(".new"), std::string::npos) << entry.path();
    }
}

// A recording that ends before its first tick (the window would not open)
// leaves no part file; one with ticks in it stays as a crash leaves it.
TEST(TapeRecorder, AnUnclosedRecordingWithoutTicksLeavesNoFile) {
    for (int ticks : {0, 3}) {
        TempDir dir;
        const std::string path = dir / "none.tape";
        {
            CSession s;
            std::string error;
            ASSERT_TRUE(s.recorder.Open(path, &error)) << error;
            s.Ticks(ticks);
        }
        EXPECT_EQ(std::filesystem::exists(path + ".part"), ticks > 0) << ticks;
    }
}

}  // namespace
