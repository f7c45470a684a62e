/*
 * Feeds a tape's key masks to a controller and compares the game's checksum with the tape's
 * states. Each tick goes SendKeys, the caller's tick, AfterTick; step, stepSent and left carry the
 * place in the tape between them.
 */
#include "tape/tape_player.h"

#include "core/control.h"
#include "world/checksum.h"

CTapePlayer::CTapePlayer(const TAPE& tape) : tape(tape) {}

bool CTapePlayer::Done() const {
    return ticks >= tape.ticks;
}

void CTapePlayer::SendKeys(CControl& control) {
    while (step < tape.steps.size()) {
        const TAPESTEP& s = tape.steps[step];
        if (!stepSent) {
            if (s.keys != held) {
                held = s.keys;
                control.OnKeys(held);
            }
            stepSent = true;
            left = s.count;
        }
        if (left > 0) return;
        ++step;
        stepSent = false;
    }
}

bool CTapePlayer::AfterTick(const CGame& game) {
    ++ticks;
    if (stepSent && left > 0 && --left == 0) {
        ++step;
        stepSent = false;
    }
    bool same = true;
    bool hashed = false;
    uint64_t state = 0;
    auto compare = [&](uint64_t expected) {
        if (!hashed) {
            state = StateChecksum(game);
            hashed = true;
        }
        ++checked;
        if (state != expected) {
            same = false;
            mismatchTick = ticks;
            want = expected;
            got = state;
        }
    };
    // Relies on checks being in tick order. One at tick 0 is passed over uncompared, since the
    // first call already has ticks at 1.
    while (nextCheck < tape.checks.size() && tape.checks[nextCheck].tick <= ticks) {
        if (tape.checks[nextCheck].tick == ticks) compare(tape.checks[nextCheck].state);
        ++nextCheck;
    }
    // After a failed checkpoint on this same tick the end line is not compared.
    if (tape.hasEnd && tape.end.ticks == ticks && same) compare(tape.end.state);
    return same;
}
