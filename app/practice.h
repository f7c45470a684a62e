// Practice over a run: savestates of it, rewinding it a tick at a time, and
// its tape cut back to where play goes on, so that the run as it ended up
// verifies from tick 0. Platform-free and without files: a shell keeps the
// states where it can (the desktop shells in files beside the settings) and
// feeds the run's tape itself (a CTapeWriter, the recorder's own when
// recording).
#pragma once

#include <cstdint>
#include <string>

#include "core/rewind.h"
#include "core/snapshot.h"
#include "tape/savestate.h"
#include "tape/tape_writer.h"

// Ten minutes and more of rewinding: 20 ticks a second.
constexpr int64_t REWIND_TICKS = 12000;
// Ticks between the ring's snapshots: going back one tick plays at most
// this many less one again.
constexpr int REWIND_SNAPSHOT_EVERY = 10;

class CPractice {
public:
    // The game's parts and the tape the shell writes of the run, from tick
    // `tick` on (a new ring: nothing before it can be rewound).
    void Begin(const GAMEPARTS& parts, CTapeWriter* run, int64_t tick);
    bool Begun() const { return run != nullptr; }

    // Every key message of play, before the controller gets it.
    void Keys(int mask);
    // After every tick of play (the run's writer first).
    void AfterTick();
    // The ticks played to the game as it is now.
    int64_t Tick() const { return now; }

    // The game as it is now, with the tape that led here.
    SAVESTATE Save() const;
    // The game as the state has it, and the run becomes the state's tape (it
    // carries the whole run to there): one rerecord more. False with *error,
    // and nothing changed, when the state was played on other levels or its
    // tape does not hold the keys its snapshot holds. The loaded frame is
    // shown.
    bool Load(const SAVESTATE& state, std::string* error);

    // One tick back, shown, while the rewind key is held; false when no
    // older tick is kept. The sound channels are the tick's own.
    bool RewindStep();
    // The rewind key let go: the run goes on from the tick shown, its tape
    // cut back there (one rerecord more). False if nothing was rewound.
    bool RewindEnd();
    bool Rewinding() const { return rewound; }

    // Loads and rewinds that cut the run back.
    int64_t Rerecords() const;
    size_t RingBytes() const { return ring.Bytes(); }

private:
    GAMEPARTS parts{};
    CTapeWriter* run = nullptr;
    CRewind ring{REWIND_TICKS, REWIND_SNAPSHOT_EVERY};
    int64_t now = 0;
    bool rewound = false;

    bool RunTape(TAPE* tape) const;
    void ShowHere();
    void NewRing();
};
