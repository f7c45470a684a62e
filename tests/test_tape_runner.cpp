// The one rule for stepping a tape: which key messages reach the controller
// and when, slices that play as one run, the end line at tick 0, and stamps
// that read back and verify.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "core/keys.h"
#include "tape/tape.h"
#include "tape/tape_runner.h"
#include "tape/tape_stamp.h"
#include "tools/headless_shell.h"
#include "world/checksum.h"

namespace {

using namespace std::string_literals;

TAPE Read(const std::string& text, CTapeText* lines = nullptr) {
    std::istringstream in(text);
    TAPE tape;
    std::string error;
    EXPECT_TRUE(ReadTapeText(in, &tape, lines, &error)) << error;
    return tape;
}

// What reached the controller: "K:mask" for a key message, "T" for a tick.
struct RUN {
    std::string log;
    std::string end;  // the end line with the state
    int checked = 0;
    int64_t mismatchTick = -1;
};

RUN PlayTape(const TAPE& tape, int64_t slice = -1) {
    CHeadlessShell shell(false);
    RUN r;
    CTapeRunner runner(
        tape, shell.game,
        [&](int mask) {
            r.log += "K" + std::to_string(mask) + " ";
            shell.control.OnKeys(mask);
        },
        [&] {
            r.log += "T ";
            shell.Tick(false);
            return true;
        });
    while (!runner.Done())
        runner.Run(slice);
    r.end = TapeEndLine(shell.game, shell.ticks);
    r.checked = runner.Checked();
    r.mismatchTick = runner.MismatchTick();
    return r;
}

TEST(TapeRunner, SendsKeysBeforeTheirTicksAndNoneAfterTheLast) {
    const struct {
        const char* tape;
        const char* log;
    } cases[] = {
        // A jump after the last tick, and Enter on the help screen: no tick
        // plays them, so they are not sent.
        {"2 E\n2 -\n0 W\n", "K64 T T K0 T T "},
        {"1 -\n0 E\n0 -\n", "T "},
        // Between two ticks every message goes, in order; held keys send nothing.
        {"1 -\n0 W\n0 -\n1 -\n1 R\n2 R\n", "T K16 K0 T K8 T T T "},
        {"0 E\n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tape);
        EXPECT_EQ(PlayTape(Read(c.tape)).log, c.log);
    }
}

// The session and the browser play a tape in slices; they must play it as
// one run does.
TEST(TapeRunner, SlicesPlayAsOneRun) {
    const TAPE tape = Read("2 E\n30 R\n0 RW\n25 R\n0 -\n0 Q\n40 -\n0 W\n");
    const RUN whole = PlayTape(tape);
    for (int64_t slice : {1, 7, 1000}) {
        SCOPED_TRACE(slice);
        const RUN sliced = PlayTape(tape, slice);
        EXPECT_EQ(sliced.log, whole.log);
        EXPECT_EQ(sliced.end, whole.end);
    }
}

TEST(TapeRunner, EndLineAtTickZeroIsCompared) {
    CHeadlessShell fresh(false);
    const std::string right = TapeEndLine(fresh.game, 0);
    // The keys after it are never sent, so the end line is the fresh world's.
    const RUN good = PlayTape(Read("#! tavrona-tape 1\n0 E\n" + right + "\n"));
    EXPECT_EQ(good.checked, 1);
    EXPECT_EQ(good.mismatchTick, -1);
    const RUN bad = PlayTape(
        Read("#! tavrona-tape 1\n#! end ticks=0 level=0 hero=none state=0123456789abcdef\n"));
    EXPECT_EQ(bad.checked, 1);
    EXPECT_EQ(bad.mismatchTick, 0);
}

// What --stamp writes reads back, verifies at every checkpoint and the end,
// and keeps every byte of the lines it does not cut.
TEST(TapeStamp, ReadsBackAndVerifies) {
    const struct {
        const char* what;
        std::string tape;
        std::vector<std::string> kept;  // lines that must come out as they are
    } cases[] = {
        {"keys after the last tick", "2 E\n40 -\n0 W\n", {"0 W"}},
        {"Enter after the last tick", "10 -\n0 E\n0 -\n", {"0 E", "0 -"}},
        {"the reader's blanks", "2\vE\f\n\f150\r-\v# run\n", {"2\vE\f"}},
        {"a NUL in comments", "# a\0b\n1 E\n250 R # x\0y\n"s, {"# a\0b"s}},
        {"a checkpoint right after a step", "1 E\n99 R\n0 W\n5 -\n", {"99 R", "0 W"}},
        {"old checkpoints dropped",
         "#! tavrona-tape 1\n2 E\n#! at tick=2 state=0000000000000000\n1 -\n",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CTapeText text;
        const TAPE tape = Read(c.tape, &text);
        std::string stamped, error;
        {
            CHeadlessShell shell(false);
            ASSERT_TRUE(StampTape(
                tape, text, shell.game, CTapeRunner::ToControl(shell.control),
                [&] {
                    shell.Tick(false);
                    return true;
                },
                &stamped, &error))
                << error;
        }
        CTapeText stampedText;
        const TAPE back = Read(stamped, &stampedText);
        EXPECT_EQ(back.ticks, tape.ticks);
        EXPECT_EQ(back.checks.size(), static_cast<size_t>(tape.ticks / TAPE_CHECK_EVERY));
        ASSERT_TRUE(back.hasEnd);
        const RUN verified = PlayTape(back);
        EXPECT_EQ(verified.mismatchTick, -1) << stamped;
        EXPECT_EQ(verified.checked, static_cast<int>(back.checks.size()) + 1);
        // The end line is the one a plain play of the tape ends with.
        EXPECT_EQ(verified.end, PlayTape(tape).end);
        EXPECT_EQ(stamped.substr(stamped.rfind("#! end")), verified.end + "\n");
        for (const std::string& line : c.kept)
            EXPECT_NE(stamped.find(line + "\n"), std::string::npos) << line;
    }
}

TEST(TapeStamp, CutsAStepAtEachHundredthTick) {
    CTapeText text;
    const TAPE tape = Read("  1\tE  # start\n250 R # right\n", &text);
    CHeadlessShell shell(false);
    std::string stamped, error;
    ASSERT_TRUE(StampTape(
        tape, text, shell.game, CTapeRunner::ToControl(shell.control),
        [&] {
            shell.Tick(false);
            return true;
        },
        &stamped, &error));
    std::string masked;
    std::istringstream lines(stamped);
    for (std::string line; std::getline(lines, line);)
        masked += line.substr(0, std::min(line.find(" state="), line.find(" hero="))) + "\n";
    EXPECT_EQ(masked, "#! tavrona-tape 1\n#! game " TAVRONA_VERSION
                      "\n  1\tE  # start\n99 R # right\n#! at tick=100\n100 R\n#! at "
                      "tick=200\n51 R\n#! end ticks=251 level=0\n")
        << stamped;
}

}  // namespace
