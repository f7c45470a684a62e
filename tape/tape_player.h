// Plays a tape into the game's controller tick by tick, as a window would
// from the keyboard, and checks its checkpoints and end line on the way.
#pragma once

#include <cstdint>

#include "tape/tape.h"

class CControl;
class CGame;

class CTapePlayer {
public:
    // The game must be fresh (no key held) when the first keys are sent.
    explicit CTapePlayer(const TAPE& tape);
    // No tick left to run.
    bool Done() const;
    // The key messages due before the next tick: none, one, or several
    // where "0 KEYS" lines stand between two ticks. A line whose keys are the
    // ones held sends nothing, as a keyboard would not.
    void SendKeys(CControl& control);
    // After the caller ran the tick: counts it and, when a checkpoint or the
    // end line stands after this tick, compares it. Returns false at a
    // mismatch; MismatchTick, Want and Got then tell the latest one.
    bool AfterTick(const CGame& game);
    int64_t Ticks() const { return ticks; }
    // States compared so far, the end line's included.
    int Checked() const { return checked; }
    int64_t MismatchTick() const { return mismatchTick; }
    uint64_t Want() const { return want; }
    uint64_t Got() const { return got; }

private:
    TAPE tape;
    size_t step = 0;        // the step being played
    bool stepSent = false;  // its keys have been sent
    int64_t left = 0;       // its ticks still to run
    int held = 0;
    int64_t ticks = 0;
    size_t nextCheck = 0;
    int checked = 0;
    int64_t mismatchTick = -1;
    uint64_t want = 0;
    uint64_t got = 0;
};
