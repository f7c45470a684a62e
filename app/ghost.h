// A ghost to race: a second game stepped from a tape beside the live one, one
// tick for each of the live game's, silent, unrecorded and never drawn by the
// renderer; only its hero is laid over the live frame (CGraphMan::SetGhost),
// while it is in the live game's level, where it stands relative to the live
// view. The race starts with the live game: whenever a live game starts, the
// ghost goes back to the start of its tape's first game and plays on from
// there in step. Where its tape ends it vanishes: a hero frozen in mid-jump
// would look like part of the level. Platform-free: the desktop shells'
// CShellCore and the page's module both drive it.
#pragma once

#include <cstdint>
#include <memory>

#include "core/control.h"
#include "tape/tape.h"
#include "tape/tape_runner.h"
#include "world/game.h"
#include "world/globals.h"

class CGraphMan;
struct GHOSTPICTURE;

class CGhost {
public:
    // `tape` fits `pack` (TapeFitsPack), the live game's levels.
    CGhost(TAPE tape, const LEVELPACK* pack);
    ~CGhost();
    CGhost(const CGhost&) = delete;
    CGhost& operator=(const CGhost&) = delete;

    // In every live tick between the world's step and its frame
    // (CControl::beforeFrame of `live`, the live game's controller): starts
    // the ghost again when a live game has started since the last call,
    // steps it, and gives graphMan its picture.
    void AfterLiveTick(const CControl& live, CGraphMan& graphMan);

    // The ghost's world, as its tape has played it so far, and its state
    // checksum, which takes the blink phase from the ghost's own globals.
    const CGame& World() const { return *game; }
    uint64_t State();
    // Its tape's ticks played; the race waits at FirstGame() for a live game.
    int64_t Ticks() const { return runner->Ticks(); }
    int64_t FirstGame() const { return firstGame; }
    bool Racing() const { return racing; }
    // Its tape gave a state its checkpoints do not hold.
    bool Mismatched() const { return runner->Mismatched(); }
    // The picture the last call gave, empty when none was shown.
    const GHOSTPICTURE& Picture() const { return *shown; }

private:
    TAPE tape;
    const LEVELPACK* pack;
    int64_t firstGame = 0;  // the ticks before the tape first starts a game
    WORLDGLOBALS globals;   // the ghost's own, in place only while it steps
    std::unique_ptr<CGame> game;
    CControl control;  // the ghost's keys go to its world alone
    std::unique_ptr<CTapeRunner> runner;
    std::unique_ptr<GHOSTPICTURE> frame;  // its hero's picture after its last tick
    std::unique_ptr<GHOSTPICTURE> shown;
    bool racing = false;
    int32_t liveGames = 0;  // the live controller's count of games started, when last seen

    void Restart();
    void TakeFrame();
};
