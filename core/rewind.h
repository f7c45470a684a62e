// The last minutes of play kept for rewinding: a snapshot every `every`
// ticks, and for every tick the key messages sent before it and the sound
// channels after it. Going back to a tick restores the snapshot at or before
// it and plays the ticks since through the controller again, drawing them
// (the hero's blink moves with the frames), then puts back that tick's
// channels, which the mixer had moved on meanwhile.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/snapshot.h"
#include "sound/soundman.h"

class CRewind {
public:
    // keep: how many ticks back one can go; every: ticks between snapshots.
    CRewind(int64_t keep, int every);

    // Before a tick: one key message as the controller got it.
    void Keys(int mask);
    // After tick `tick` (the count of ticks played, rising by one each call;
    // a gap starts the ring anew).
    void Push(int64_t tick, const GAMEPARTS& parts);

    // The ticks one can go back to, oldest..newest; none while Empty.
    bool Empty() const { return frames.empty(); }
    int64_t Oldest() const { return frames.empty() ? 0 : frames.front().tick; }
    int64_t Newest() const { return newest; }
    // The game as it was right after `tick`. `tick` runs one tick of the
    // game as the shell does (CControl::OnTimer). The ring is kept as it
    // was: call Cut to go on playing from there.
    bool Seek(int64_t at, const GAMEPARTS& parts, const std::function<void()>& tick,
              std::string* error);
    // Forgets every tick after `at`.
    void Cut(int64_t at);
    // What the ring holds, in bytes.
    size_t Bytes() const;

private:
    struct FRAME {
        int64_t tick;
        std::vector<uint8_t> snapshot;
    };
    struct TICK {
        std::vector<uint8_t> keys;  // sent before the tick
        std::vector<CHANNELSTATE> channels;
    };
    int64_t keep;
    int every;
    std::deque<FRAME> frames;
    std::deque<TICK> ticks;  // ticks.back() is tick `newest`
    int64_t newest = 0;
    std::vector<uint8_t> pending;
};
