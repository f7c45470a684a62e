// A libFuzzer target for tapes: every input becomes a tape text for the
// tape reader. A malformed tape must be refused with "tape:LINE: reason";
// one that reads is played, drawn and checked tick by tick like the soak,
// and a short one is stamped: the stamp must read, keep every comment byte
// for byte and verify.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tape/tape.h"
#include "tape/tape_runner.h"
#include "tape/tape_stamp.h"
#include "tools/headless_shell.h"
#include "tools/soak_checks.h"

namespace {

// Enough for several games; a tape that asks for more is cut short.
constexpr long FUZZ_MAX_TICKS = 20000;
// A frame now and then (the soak draws far more); the ticks between check
// the hero's frame too.
constexpr long FUZZ_DRAW_EVERY = 8;
// Tapes up to this long are also stamped and verified: a few checkpoints.
constexpr int64_t FUZZ_STAMP_TICKS = 1000;

// An input that starts with this byte is read as (count, keys) byte pairs and
// always makes a well-formed tape, so the search can reach deep into play
// without first having to learn the tape syntax; any other input is the tape
// text itself.
constexpr uint8_t FUZZ_PAIRS = 0xFF;

const char FUZZ_KEY_LETTERS[] = "UDLRWQE";

[[noreturn]] void Fail(const std::string& what, const std::string& tape) {
    std::fprintf(stderr, "fuzz_tape: %s\n--- tape ---\n%s\n--- end ---\n", what.c_str(),
                 tape.c_str());
    std::abort();
}

std::string PairsText(const uint8_t* data, size_t size) {
    std::string text;
    for (size_t i = 0; i + 1 < size; i += 2) {
        text += std::to_string(data[i]) + " ";
        const int mask = data[i + 1] & 0x7F;
        if (mask == 0) text += "-";
        for (int bit = 0; bit < 7; ++bit) {
            if (mask & (1 << bit)) text += FUZZ_KEY_LETTERS[bit];
        }
        // The top bit adds a comment, which the reader must skip.
        text += (data[i + 1] & 0x80) ? "  # note\n" : "\n";
    }
    return text;
}

long LineCount(const std::string& text) {
    long lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines + 1;
}

void CheckRefusal(const std::string& error, const std::string& tape) {
    // "tape:LINE: reason" on one line, LINE being a line the tape has (or the
    // one after the last, for a read error).
    const std::string head = "tape:";
    if (error.compare(0, head.size(), head) != 0) Fail("refusal without tape: " + error, tape);
    size_t at = head.size();
    long line = 0;
    while (at < error.size() && error[at] >= '0' && error[at] <= '9') {
        line = line * 10 + (error[at] - '0');
        if (line > 1000000000L) break;
        ++at;
    }
    if (at == head.size() || line < 1 || line > LineCount(tape)) {
        Fail("refusal names no line of the tape: " + error, tape);
    }
    if (error.compare(at, 2, ": ") != 0 || error.size() <= at + 2) {
        Fail("refusal gives no reason: " + error, tape);
    }
    if (error.find('\n') != std::string::npos) Fail("refusal spans lines: " + error, tape);

    // The line named is the first bad one: the lines before it read, and
    // they with it fail the same way.
    size_t cut = 0;
    for (long n = 1; n < line; ++n)
        cut = tape.find('\n', cut) + 1;
    const size_t end = tape.find('\n', cut);
    TAPE steps;
    std::string again;
    std::istringstream before(tape.substr(0, cut));
    if (!ReadTape(before, &steps, &again)) {
        Fail("the lines before the one named do not read either: " + again, tape);
    }
    std::istringstream upTo(tape.substr(0, end == std::string::npos ? tape.size() : end + 1));
    if (ReadTape(upTo, &steps, &again) || again != error) {
        Fail("the line named reads on its own: " + error + " / " + again, tape);
    }
}

void CheckSteps(const std::vector<TAPESTEP>& steps, const std::string& tape) {
    const long lines = LineCount(tape);
    int64_t lastLine = 0;
    for (const TAPESTEP& s : steps) {
        if (s.line <= lastLine || s.line > lines) {
            Fail("step from line " + std::to_string(s.line) + " out of order", tape);
        }
        lastLine = s.line;
        if (s.keys < 0 || s.keys > 0x7F) Fail("key mask " + std::to_string(s.keys), tape);
        if (s.count < 0) Fail("negative count on line " + std::to_string(s.line), tape);
    }
}

// The lines that are neither steps nor "#!" lines: what a stamp keeps as it is.
std::vector<std::string> KeptLines(const TAPE& tape, const CTapeText& text) {
    std::vector<std::string> kept;
    size_t step = 0;
    for (size_t i = 0; i < text.Lines(); ++i) {
        if (step < tape.steps.size() && tape.steps[step].line == static_cast<int64_t>(i + 1)) {
            ++step;
            continue;
        }
        const std::string line = text.Line(i);
        if (line.compare(0, 2, "#!") != 0) kept.push_back(line);
    }
    return kept;
}

void CheckStamp(const TAPE& read, const std::string& tape) {
    std::istringstream again(tape);
    TAPE same;
    CTapeText text;
    std::string error;
    if (!ReadTapeText(again, &same, &text, &error))
        Fail("reads once but not twice: " + error, tape);
    std::string stamped;
    {
        CHeadlessShell shell(false);
        if (!StampTape(
                read, text, shell.game, CTapeRunner::ToControl(shell.control),
                [&] {
                    shell.Tick(false);
                    return true;
                },
                &stamped, &error))
            Fail("cannot stamp: " + error, tape);
    }
    std::istringstream in(stamped);
    TAPE back;
    CTapeText backText;
    if (!ReadTapeText(in, &back, &backText, &error))
        Fail("the stamp does not read: " + error + "\n--- stamp ---\n" + stamped, tape);
    if (back.ticks != read.ticks || !back.hasEnd ||
        back.checks.size() != static_cast<size_t>(read.ticks / TAPE_CHECK_EVERY))
        Fail("the stamp has other ticks or checkpoints\n--- stamp ---\n" + stamped, tape);
    if (KeptLines(back, backText) != KeptLines(read, text))
        Fail("the stamp changed a comment or a blank line\n--- stamp ---\n" + stamped, tape);
    CHeadlessShell shell(false);
    CTapeRunner runner(back, shell.game, CTapeRunner::ToControl(shell.control), [&] {
        shell.Tick(false);
        return true;
    });
    runner.Run(-1, true);
    if (runner.Mismatched() || runner.Checked() != static_cast<int>(back.checks.size()) + 1)
        Fail("the stamp does not verify at tick " + std::to_string(runner.MismatchTick()) +
                 "\n--- stamp ---\n" + stamped,
             tape);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string tape = size > 0 && data[0] == FUZZ_PAIRS
                                 ? PairsText(data + 1, size - 1)
                                 : std::string(reinterpret_cast<const char*>(data), size);
    std::istringstream in(tape);
    TAPE read;
    std::string error;
    if (!ReadTape(in, &read, &error)) {
        CheckRefusal(error, tape);
        return 0;
    }
    if (!error.empty()) Fail("a tape that reads still set an error: " + error, tape);
    const std::vector<TAPESTEP>& steps = read.steps;
    CheckSteps(steps, tape);

    {
        // The shells share the world's globals: one at a time.
        CSoakRig rig;
        long tick = 0;
        std::string broken;
        CTapeRunner runner(
            read, rig.Game(), [&](int mask) { rig.Keys(mask); },
            [&] {
                ++tick;
                broken = rig.Tick(tick % FUZZ_DRAW_EVERY == 0);
                return broken.empty();
            });
        runner.Run(FUZZ_MAX_TICKS);
        if (!broken.empty()) Fail("tick " + std::to_string(tick) + ": " + broken, tape);
    }
    if (read.ticks <= FUZZ_STAMP_TICKS) CheckStamp(read, tape);
    return 0;
}
