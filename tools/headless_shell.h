// The game's six singletons wired as a shell wires them, over the headless
// back buffer and sound device, with the tape clock: how the replay tool,
// the soak, the benchmarks and the end-to-end sound test drive the game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/wire.h"

class CHeadlessShell : public SINGLETONS {
public:
    bool soundOpen = false;
    int64_t ticks = 0;

    // A fresh start: the built-in sounds in the catalogue, the animation
    // phase at its start-up value, everything wired in the shells' order.
    // With openSound the device is opened and its clock follows the ticks;
    // with lowLatency it plays the low-latency blocks, as the SDL game does
    // at sound_latency = low.
    explicit CHeadlessShell(bool openSound, bool lowLatency = false);
    ~CHeadlessShell();
    CHeadlessShell(const CHeadlessShell&) = delete;
    CHeadlessShell& operator=(const CHeadlessShell&) = delete;

    // One timer tick: with draw the shell's tick (world step, then frame),
    // without it the world step alone. The sound clock then moves on to the
    // tick's end (tick N ends N * TICK_MS * 11025 / 1000 samples in); what the device
    // plays meanwhile is appended to *heard when it is given.
    void Tick(bool draw, std::vector<uint8_t>* heard = nullptr);
    // The game in a snapshot (core/snapshot.h) taken after tick `tick`, with the tape clock
    // there and silence in the device's queue. False, with *error, and nothing changed when
    // it is damaged or, with state, does not give that checksum.
    bool Restore(const std::vector<uint8_t>& snapshot, int64_t tick, const uint64_t* state,
                 std::string* error);
    std::vector<uint8_t> Snapshot();
    // Samples since the start at the end of the last tick.
    int64_t Now() const { return static_cast<int64_t>(ticks) * TICK_MS * SOUND_RATE / 1000; }
};
