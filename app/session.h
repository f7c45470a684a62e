// What a session does with its ticks and keys, for both shells: a game played
// from the keyboard, recorded to a tape as it goes, or a tape shown in the
// window at its own speed or as fast as it goes. Platform-free: the shells
// bring the clock, the window and the keys.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/key_queue.h"
#include "app/practice.h"
#include "tape/tape.h"
#include "tape/tape_recorder.h"
#include "tape/tape_runner.h"

class CControl;
class CGame;
class CGraphMan;
class CSoundMan;
struct OPTIONS;

enum { SESSION_LIVE, SESSION_RECORD, SESSION_PLAY, SESSION_TIMEDEMO };

class CSession {
public:
    CSession(CControl& control, CGraphMan& graphMan, CSoundMan& soundMan, CGame& game);
    ~CSession();
    CSession(const CSession&) = delete;
    CSession& operator=(const CSession&) = delete;

    // Reads the tape to show, or opens the recording. False and a one-line
    // `error` when it cannot: the shell then stops before any window opens.
    bool Start(const OPTIONS& options, std::string* error);
    int Mode() const { return mode; }
    // The world the renderer and the controller are to be wired to.
    CGame& World();
    // Counts the worlds made for shown tapes: a new one may stand where the
    // last one stood.
    int WorldsMade() const { return worldsMade; }
    bool ShowsTape() const { return mode == SESSION_PLAY || mode == SESSION_TIMEDEMO; }

    // The player's keys (keyboard and pads as one mask), for the next tick
    // (app/key_queue.h): the controller, the practice and a recording get
    // each change just before it. A tape being shown takes none.
    void PlayerKeys(int mask);
    // The keys given last, sent or waiting for the next tick.
    int SentKeys() const { return keys.Latest(); }

    // `count` ticks of the game, each with its frame (more than one when a
    // tape is fast-forwarded). A shown tape stops at its end.
    void Tick(int count);
    // A shown tape has no tick left; its last frame stays.
    bool Done() const;
    // Live play on the help screen with nothing in the world, nothing heard
    // and no key change waiting: a tick would only turn the blink counters.
    // A live game's tape holds the ticks it ran, so no replay can tell
    // whether these ran; a recording and a shown tape keep every tick.
    bool Resting() const;
    int64_t Ticks() const { return ticks; }

    // Shows another tape from the start (a file dropped on the window).
    bool Load(const std::string& path, std::string* error);

    // A shown tape run on or back to `tick` (within the tape) unseen, then
    // its frame shown: back is the tape again from its start, as the world
    // plays the same every time. Nothing while it is not shown. `afterTick`,
    // when given, is called after each tick run on the way.
    void Seek(int64_t tick, const std::function<void()>& afterTick = nullptr);
    // A shown tape with a recording asked for: the player's first key takes
    // over, at the tick shown. A recording that will not open (a directory,
    // say) is told then, the tape plays on and Finish gives false.
    bool CanTakeOver() const { return mode == SESSION_PLAY && !takeOverPath.empty(); }

    // What the user is to be told, on one line, else empty; asked after
    // every Tick: "this tape no longer plays the same from tick N" the first
    // time a checkpoint differs; where a stale part file was kept; a failed
    // write of the recording, which is also shown over the picture at once.
    std::string TakeMessage();
    // A shown tape no longer played the same at some checkpoint.
    bool Desynced() const { return desyncSeen; }
    // A failed write of the recording stands over the picture for good.
    bool FailureShown() const { return failureShown; }

    // Practice (app/practice.h), once the parts are wired: in live play and
    // while recording, from the tick the session is at.
    void BeginPractice(const GAMEPARTS& parts);
    // The game now as a savestate; a shown tape's gives its own keys so far.
    SAVESTATE SaveState();
    // A state loaded, or one tick rewound while the key is held, then the
    // rewind let go: a recording is cut back there and written anew. A
    // shown tape is refused (its own seek keys go back in it); false with
    // *error, nothing changed.
    bool LoadState(const SAVESTATE& state, std::string* error);
    bool RewindStep(std::string* error);
    void RewindEnd();
    const CPractice& Practice() const { return practice; }

    // At the end: the recording's end line and its rename. False when the
    // tape could not be written whole or renamed (the shell's status is then
    // 1); `messages` gets what is still to be told, on one line, even on
    // success (where an earlier tape was kept).
    bool Finish(std::string* messages);

private:
    CControl& control;
    CGraphMan& graphMan;
    CSoundMan& soundMan;
    CGame& liveGame;
    int mode = SESSION_LIVE;
    CKeyQueue keys;
    int64_t ticks = 0;
    CTapeRecorder recorder;
    CTapeWriter liveLines;  // the run in live play, for its savestates
    CPractice practice;
    GAMEPARTS practiceParts{};
    std::unique_ptr<CTapeRunner> player;
    std::unique_ptr<CGame> tapeGame;  // the world a shown tape plays in
    TAPE shown;                       // the tape it plays, for a seek back
    std::string takeOverPath;         // --record beside --play
    bool takeOverFailed = false;      // the recording it asked for would not open
    bool desyncSeen = false;
    int worldsMade = 0;
    bool failureShown = false;
    std::string message;

    void Show();
    void RunUnseen(int64_t count, const std::function<void()>& afterTick = nullptr);
    void TakeOver();
    void ShowFailure();
    void AddMessage(const std::string& line);
    CTapeWriter& RunLines();
    void Practised();
    void SendKeys(int mask);
};
