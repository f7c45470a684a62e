// The whole game wired as the headless shell wires it, driven tick by tick
// with the world's invariants checked after every step; shared by the soak
// program, the tape fuzzer and the benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

#include "tools/headless_shell.h"
#include "world/game.h"

class CObject;

// More than this many objects means something keeps spawning or is never
// removed: a screenful of tiles plus the movers stays far below it.
constexpr size_t SOAK_MAX_OBJECTS = 1000;

// Empty when `frame` is a picture the renderer may read width x height
// pixels from for `o`: the start of a frame of a sprite set whose frame size
// is the object's box, or the hero's scratch picture when the box fits it.
// Otherwise says what is wrong.
std::string CheckFrame(const CObject& o, const uint32_t* frame);

// Empty when the world holds its invariants, otherwise the first one broken.
// With checkFrames every object's GetFrame is called once and checked; the
// hero's GetFrame steps its blink and star colours, so leave it false on a
// tick the renderer has already drawn.
std::string CheckWorld(CGame& game, bool checkFrames);

struct SOAKSTATS {
    long ticks = 0;
    long gamesStarted = 0;
    long levelsCompleted = 0;
    long gamesCompleted = 0;
    size_t maxObjects = 0;
    size_t maxChannels = 0;
    int32_t furthest[2] = {0, 0};  // the largest scrollX reached in each level
};

class CSoakRig {
public:
    // A fresh game, as at start-up; the sound device is opened and its
    // clock follows the ticks, so channels are mixed and retired as in play.
    CSoakRig();
    CSoakRig(const CSoakRig&) = delete;
    CSoakRig& operator=(const CSoakRig&) = delete;

    // The shell sends the mask on every key event; the controller only acts
    // on changes, so an unchanged mask is not sent.
    void Keys(int mask);
    // One timer tick. With draw it is the shell's tick (world step, then the
    // renderer into the back buffer) and the non-hero frames are checked;
    // without, the world step alone and every frame is checked. Returns the
    // first broken invariant, or empty.
    std::string Tick(bool draw);

    CGame& Game() { return shell.game; }
    const SOAKSTATS& Stats() const { return stats; }

private:
    void Observe();

    CHeadlessShell shell;
    int held = 0;
    bool wasPlaying = false;
    int32_t lastLevel = 0;
    SOAKSTATS stats;
};

// Seeded random key states: a random subset of the keys held for a random
// number of ticks, mostly walking or running right with jumps, so the view
// scrolls and levels get played; Enter now and then, and soon after a game
// ends. Pure chance seldom gets past the first enemies, so some stretches
// look ahead of the hero and jump at enemies, walls and gaps.
class CRandomKeys {
public:
    explicit CRandomKeys(uint64_t seed) : rng(seed) {}
    // The next mask and how many ticks to hold it.
    void Next(const CGame& game, int* keys, long* ticks);

private:
    bool Chance(int percent) { return static_cast<int>(rng() % 100) < percent; }
    void Random(bool playing, int* keys, long* ticks);
    void Ahead(const CGame& game, int* keys, long* ticks);
    std::mt19937_64 rng;
    int last = 0;
};
