/*
 * Plays a copy of a tape: Run sends each step's keys through one callback and its ticks through
 * the other, and CompareAt hashes the world wherever a checkpoint or the end line stands. StartAt
 * may first move the same cursors (step, left, held, ticks, nextCheck) forward without playing,
 * and Run goes on from there.
 */
#include "tape/tape_runner.h"

#include <utility>

#include "core/control.h"
#include "world/checksum.h"

CTapeRunner::CTapeRunner(const TAPE& tape, const CGame& game, KEYS keys, TICK tick)
    : tape(tape), game(game), keys(std::move(keys)), tick(std::move(tick)) {}

CTapeRunner::KEYS CTapeRunner::ToControl(CControl& control) {
    return [&control](int mask) { control.OnKeys(mask); };
}

int CTapeRunner::StartAt(int64_t at) {
    if (started || at < 0 || at > tape.ticks) return -1;
    // The steps as Run takes them, without a key message or a tick.
    while (ticks < at) {
        // With steps of 30 and 50 ticks and at = 40, the first step is used up and 10 ticks are
        // taken of the second. Run then finds left = 40 and sends no keys until the step after it.
        while (left == 0) {
            const TAPESTEP& s = tape.steps[step++];
            held = s.keys;
            left = s.count;
        }
        const int64_t n = left < at - ticks ? left : at - ticks;
        ticks += n;
        left -= n;
    }
    // A checkpoint at tick `at` itself stays, for Run's first CompareAt.
    while (nextCheck < tape.checks.size() && tape.checks[nextCheck].tick < at) {
        ++nextCheck;
        ++skipped;
    }
    if (tape.hasEnd && tape.end.ticks < at) ++skipped;
    return held;
}

bool CTapeRunner::Run(int64_t most, bool stopAtMismatch) {
    if (!started) {
        started = true;
        CompareAt(ticks);
    }
    for (int64_t n = 0; (most < 0 || n < most) && ticks < tape.ticks; ++n) {
        if (stopAtMismatch && Mismatched()) break;
        // Ticks are left, so a step with ticks lies ahead.
        while (left == 0) {
            const TAPESTEP& s = tape.steps[step++];
            // A keyboard sends nothing when no key changes.
            if (s.keys != held) {
                held = s.keys;
                keys(held);
            }
            left = s.count;
        }
        // A tick that returns false is neither counted nor compared.
        if (!tick()) return false;
        ++ticks;
        --left;
        CompareAt(ticks);
    }
    return true;
}

void CTapeRunner::CompareAt(int64_t at) {
    bool hashed = false;
    uint64_t state = 0;
    auto compare = [&](uint64_t expected) {
        // The hash is taken at most once per call, even when a checkpoint and the end line share
        // the tick.
        if (!hashed) {
            state = StateChecksum(game);
            hashed = true;
        }
        ++checked;
        if (state != expected && !Mismatched()) {
            mismatchTick = at;
            want = expected;
            got = state;
        }
    };
    while (nextCheck < tape.checks.size() && tape.checks[nextCheck].tick <= at) {
        if (tape.checks[nextCheck].tick == at) compare(tape.checks[nextCheck].state);
        ++nextCheck;
    }
    if (tape.hasEnd && tape.end.ticks == at) compare(tape.end.state);
}
