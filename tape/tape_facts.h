// What a tape's run was, taken from the game as the tape plays: the levels
// with the ticks they were entered and left, deaths and wins, and whether
// the tape's states held. Nothing here is read from the tape's own claims
// (its end line, its comments): `tavrona-replay --info` and the browser's
// run page both print these, so that they say the same of every tape.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tape/tape.h"

class CGame;
class CTapeRunner;

// One stay in a level.
struct TAPELEVEL {
    enum HOW { PLAYING, FINISHED, DIED };
    int index = 0;        // the level as the trace numbers it, from 0
    int64_t entered = 0;  // ticks run before its first tick
    int64_t left = -1;    // ticks run when it was finished or lost; -1 while playing
    HOW how = PLAYING;
};

class CTapeFacts {
public:
    explicit CTapeFacts(const CGame& game) : game(game) {}
    // After every tick, with the ticks run so far.
    void AfterTick(int64_t ticks);

    std::vector<TAPELEVEL> levels;
    int games = 0;   // games started
    int wins = 0;    // games that ran past the last level
    int deaths = 0;  // games that ended with the hero gone

private:
    const CGame& game;
    bool playing = false;
    int level = 0;
};

// m:ss.cc for a count of 50 ms ticks; the minutes grow as they need.
std::string TapeTime(int64_t ticks);

// The facts of a tape played to its end by `runner` (which must not have
// stopped at the first mismatch): plain lines a person reads, or one JSON
// object. `name` is the tape as its messages name it.
std::string FactsText(const std::string& name, const TAPE& tape, const CTapeFacts& facts,
                      const CTapeRunner& runner);
std::string FactsJson(const std::string& name, const TAPE& tape, const CTapeFacts& facts,
                      const CTapeRunner& runner);
