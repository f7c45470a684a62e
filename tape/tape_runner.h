// Steps a tape through a shell's keys and ticks: before each tick the key
// messages due, then the tick itself (the caller's: a world step, a frame, a
// trace line, a slice of sound...), then the checkpoints and the end line
// that stand after it. Every shell and tool that plays a tape plays it here,
// so that they all play it alike.
//
// Key lines after the last tick are never sent: no tick plays them, and the
// end line is the world as the last tick left it (the recorder leaves them
// out for the same reason).
#pragma once

#include <cstdint>
#include <functional>

#include "tape/tape.h"

class CControl;
class CGame;

class CTapeRunner {
public:
    // One key message, as a window sends it to the controller.
    using KEYS = std::function<void(int mask)>;
    // One tick; false stops the run (an output could not be written).
    using TICK = std::function<bool()>;

    // `game` is the world the checksums are taken of, fresh (no key held)
    // when the first keys are sent.
    CTapeRunner(const TAPE& tape, const CGame& game, KEYS keys, TICK tick);
    // Key messages straight to the controller.
    static KEYS ToControl(CControl& control);

    // Plays up to `most` ticks, all that are left when negative. An end line
    // at ticks=0 is compared on the first call, before anything is sent.
    // With stopAtMismatch the run ends after the first state that differs.
    // False when the tick stopped it.
    bool Run(int64_t most = -1, bool stopAtMismatch = false);
    // Goes on from tick `at` of the tape, as a restored snapshot of that
    // tick does: the ticks before it are not played and their checkpoints
    // not compared (Skipped counts them). Returns the keys the tape holds
    // then, which a snapshot taken from this tape holds too; -1 when the tape
    // is shorter. Call it before Run.
    int StartAt(int64_t at);
    int Skipped() const { return skipped; }
    // Every tick has run.
    bool Done() const { return started && ticks >= tape.ticks; }
    int64_t Ticks() const { return ticks; }
    // States compared so far, the end line's included.
    int Checked() const { return checked; }
    // The first state that differed: its tick, the tape's and the game's.
    bool Mismatched() const { return mismatchTick >= 0; }
    int64_t MismatchTick() const { return mismatchTick; }
    uint64_t Want() const { return want; }
    uint64_t Got() const { return got; }

private:
    TAPE tape;
    const CGame& game;
    KEYS keys;
    TICK tick;
    bool started = false;
    size_t step = 0;   // the next step whose keys are to be sent
    int64_t left = 0;  // ticks still to run of the step sent last
    int held = 0;
    int64_t ticks = 0;
    size_t nextCheck = 0;
    int checked = 0;
    int skipped = 0;
    int64_t mismatchTick = -1;
    uint64_t want = 0;
    uint64_t got = 0;

    void CompareAt(int64_t tick);
};
