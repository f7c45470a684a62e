// The in-game timer and its splits, free of any platform: the time of the
// run or of the level being played as text for the shells to draw over the
// picture, a split each time a level is finished, held against the best
// kept for that level pack, and the splits file those bests live in. The
// game's ticks are the clock (50 ms each), so a timer can never disagree
// with a tape of the same run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tape/tape_facts.h"

class CGame;

enum { TIMER_OFF, TIMER_RUN, TIMER_LEVEL, TIMER_MODE_COUNT };

// What the timer key makes of a mode: the run's timer, the level's, none, in turn.
int NextTimerMode(int mode);

// A level pack as its bests know it: two packs of one name are not one pack.
struct PACKID {
    std::string name;
    std::string sha256;  // of the pack's file, as LEVELPACK has it
};

// The splits file: one line "NAME sha256=H LEVEL TICKS" per level, the best
// time from a run's start to that level's end, levels from 1. A file kept
// before the packs' hashes were has "NAME LEVEL TICKS": such a line is a best
// of every pack of that name until the pack has its own line. Comments and
// lines it does not understand are kept as they are: the game changes only
// the number on the line that counts for a level (the last), or adds a line.
class CSplitBests {
public:
    // A missing file is no bests yet. False and `error` when it is not a
    // regular file or cannot be read; the bests then stay empty and Write
    // refuses, so a file that could not be read is never written over.
    bool Read(const std::string& path, std::string* error);
    // From the file's text (Read's second half).
    void Parse(const std::string& text);
    // The best for a level of a pack, or -1.
    int64_t Best(const PACKID& pack, int level) const;
    // Keeps `ticks` when it beats the best (or there is none); true then.
    // The pack's own line takes it, new when the best was a name's only.
    bool Offer(const PACKID& pack, int level, int64_t ticks);
    // A best changed since the file was read or last written.
    bool Changed() const { return changed; }
    // The file's text with every best in it.
    const std::string& Text() const { return text; }
    // Written beside and renamed over the old file; nothing to write when
    // no best changed. False and `error` on any failure (the old file whole).
    bool Write(const std::string& path, std::string* error);
    // The text has been kept elsewhere (the browser's storage).
    void Kept() { changed = false; }

private:
    struct LINE {
        std::string pack;
        std::string sha256;  // empty: a name's line, from before the hashes
        int level;
        int64_t ticks;
        size_t at;    // where its number starts in text
        size_t size;  // and its length
    };
    std::string text;
    std::vector<LINE> lines;
    bool changed = false;
    bool unreadable = false;

    // The last line of a level of the pack (`byName`: a name's old line), or npos.
    size_t Find(const PACKID& pack, int level, bool byName) const;
};

class CRunTimer {
public:
    // `bests` may be null (no splits file); `pack` is the level pack played.
    CRunTimer(const CGame& game, PACKID pack, CSplitBests* bests);
    // After every tick of the game.
    void AfterTick();
    // What the shells draw: empty when off or while no game runs.
    std::string Text(int mode) const;
    // The lines of the splits made since the last call, each
    // "level N  m:ss.cc  +m:ss.cc" against the best before it (none: no sign
    // part), and when a run was won its final time last.
    std::vector<std::string> TakeSplits();
    // How many games have started: a new one is a new run of splits.
    int Games() const { return facts.games; }

private:
    CTapeFacts facts;
    PACKID pack;
    CSplitBests* bests;
    int64_t ticks = 0;
    int64_t runStart = -1;  // while a game runs
    size_t seen = 0;        // levels of facts already split
    int wins = 0;
    std::vector<std::string> pending;
};

// "+m:ss.cc" or "-m:ss.cc": a split against its best.
std::string SplitDelta(int64_t ticks, int64_t best);
