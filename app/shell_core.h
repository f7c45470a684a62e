// What the desktop shells share, free of any platform: the singletons and
// their wiring, the start-up from the command line and the settings file,
// the session, pause, mute and quit, the timed tape's report and the exit
// status, and the window's size as it is kept between runs. Each shell's
// main brings only its window, its timer and its keys, and asks here what a
// key does, so a rule is decided once for all of them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/pause.h"
#include "app/session.h"
#include "app/settings.h"
#include "app/splits.h"
#include "core/wire.h"
#include "tape/pack_files.h"
#include "world/levelpack.h"

class CGhost;

// What the core needs of the platform, apart from the singletons.
struct SHELLHOST {
    unsigned shell = SHELL_SDL;  // one SHELL_ bit: what --help lists
    // A line (with its newline) for the player: `error` for stderr.
    std::function<void(bool error, const std::string& text)> say;
    // The output's volume (0..100) and its pause, on the playing device.
    std::function<void(int percent)> setVolume;
    std::function<void(bool paused)> setPaused;
    // The OFFER_ bits (app/helptext.h): the controls its help screen names.
    unsigned helpOffers = 0;
    // Where --levels finds a pack by its name, in this order: the player's
    // folder, then the game's own (tape/pack_files.h); empty when none is known.
    std::vector<LEVELSFOLDER> levelsFolders;
};

// The client area a window opens with, given the largest client area the
// desktop leaves for it: a scale asked for on the command line, then the
// size the window was left at (unless the file's scale was changed since),
// then the file's scale, else the largest whole scale that fits. None is
// larger than the desktop allows: a bigger scale shrinks to the largest
// that fits, a bigger kept size to the room there is. A room of 0 x 0 is
// not known: then nothing shrinks and the fit is 1.
struct WINDOWPLAN {
    int w, h;
};
WINDOWPLAN PlanWindow(const SETTINGS& settings, bool scaleOnCommandLine, int roomW, int roomH);

// What a shell key did.
enum { SHELL_GO_ON, SHELL_QUIT };

class CShellCore {
public:
    explicit CShellCore(SHELLHOST host);
    ~CShellCore();
    CShellCore(const CShellCore&) = delete;
    CShellCore& operator=(const CShellCore&) = delete;

    // The command line, the settings file (`usualPath` unless --config names
    // another; empty when the platform knows no place) and the session.
    // Returns -1 when the game is to run, else the exit status, with
    // everything said already.
    int Start(int argc, const char* const* argv, const std::string& usualPath);
    const SETTINGS& Settings() const { return settings; }
    bool ScaleOnCommandLine() const;
    CSession& Session() { return *session; }
    bool Timed() const { return session->Mode() == SESSION_TIMEDEMO; }
    // The ghost being raced, or null.
    CGhost* Ghost() { return ghost.get(); }

    // Once the back buffer exists: the wiring, the help screen in the
    // player's language, the sound device and its volume (a timed tape is
    // heard not at all). False when the device did not open: the game
    // plays silent, and has said so.
    bool Open(const std::string& desktopLanguage);
    // The first frame, as soon as the window is up: the help screen, or the
    // shown tape at the tick --from asked for.
    void FirstFrame();

    // The game's keys as the shell sees them held; each change reaches the
    // game just before its next tick (app/key_queue.h), none while it is
    // paused.
    void Keys(int held);
    // The pause key: pauses, or goes on with the keys `held` now, once, so
    // none that went down or up while paused is lost and none invented.
    void PauseKey(int held);
    // Escape pauses; paused, it quits.
    int EscapeKey();
    void MuteKey();
    // The window lost the focus. `stillHeld`: the keys the platform will
    // still tell the release of (none, where a key let go elsewhere is
    // never told). Pauses when the settings ask for it.
    void LoseFocus(int stillHeld);
    // The timer key: the run's timer, the level's, none, in turn.
    void TimerKey();
    int TimerMode() const { return timerMode; }
    // Where the bests of the splits are kept: beside the settings file.
    std::string SplitsPath() const;
    bool Paused() const { return paused; }
    bool Muted() const { return muted; }

    // The slow-motion key: full speed, then one game tick every 2, 4 and 8
    // ticks of the clock, then full speed again. The sound device plays only
    // through a clock tick that ran the game, so what is heard follows it.
    void SlowKey();
    // One game tick in every Slowdown() clock ticks.
    int Slowdown() const;
    // The step key: pauses; paused, one tick with the keys `held` now, and
    // the game stays paused with its frame in view (Escape brings the notice
    // back).
    void StepKey(int held);
    // A shown tape `seconds` on (or back, when negative), unseen till there;
    // paused, it stays paused with the new frame in view.
    void SeekKey(int seconds);
    // Any of the shell's bound keys (pause, mute, slow motion, step, seek)
    // pressed, with the game's keys `held`; the shells' own (fullscreen) and
    // the game's do nothing here.
    void ActionKey(int action, int held);

    // One tick of the clock (four when `fast` and a tape is shown); nothing
    // while paused or when the shown tape is over. While `rewind` is held,
    // one tick back instead, silent; let go, play goes on from there with
    // the game's keys `held`, in the tick's own sound.
    void Tick(bool fast, bool rewind = false, int held = 0);

    // Savestates: the save and load keys use the slot chosen last (1 at
    // start), a file STATES/slotN.state beside the settings file. A load
    // that finds the slot empty or damaged tells so and changes nothing.
    // Paused, they leave the game paused with its frame in view.
    void SaveStateKey();
    void LoadStateKey(int held);
    void SlotKey(int slot);
    int Slot() const { return slot; }
    // Empty when no settings file has a place.
    std::string StatePath(int slot) const;
    // Nothing to do until an event comes: paused, a shown tape over, or the
    // help screen at rest (CSession::Resting) with nothing told or pressed
    // since the last tick. The shells wait for an event then, and a tick
    // does nothing.
    bool Idle() const { return Paused() || session->Done() || Resting(); }

    // The timed tape, as fast as it goes: `pump` handles the platform's
    // waiting events (false: the window was closed), `seconds` is a clock.
    // Prints the report line.
    void RunTimed(const std::function<bool()>& pump, const std::function<double()>& seconds);

    // A line from anywhere in the shell, as "tavrona: what".
    void Warn(const std::string& what) const;

    // The client size the game itself gave the window (from the settings,
    // a scale or the desktop's room): only a size the player gave it is kept.
    void GaveSize(int w, int h);
    // At the end: the session finished, and what the player changed in the
    // game kept for the next start (the window's client size, or the size it
    // had before it went fullscreen, when `window` is set and the player
    // resized it; the mute key's state). Returns the exit status: 1 after a
    // timed tape that no longer played the same, or a recording, settings
    // or splits file that could not be written.
    int Finish(bool window, int w, int h);

    SINGLETONS parts;

private:
    SHELLHOST host;
    bool chinese = false;  // the help's language, which the pause notice keeps
    OPTIONS options;
    std::unique_ptr<LEVELPACK> pack;  // null: the built-in levels
    SETTINGS settings;
    SETTINGS fromFile;  // as the file gave them: what KeepSettings compares with
    std::string configPath;
    bool keepSettings = false;
    bool muted = false;
    bool muteKeyed = false;  // the player pressed the mute key: then it is kept
    int gaveW = 0, gaveH = 0;
    bool desynced = false;
    bool paused = false;
    bool deviceQuiet = false;  // the device is paused: game paused or between slow ticks
    CSlowMotion slowMotion;
    bool firstShown = false;  // --from has shown its frame
    int timerMode = TIMER_OFF;
    CSplitBests bests;
    bool bestsRead = false;  // false: no splits file is written
    std::unique_ptr<CRunTimer> timer;
    const CGame* timerWorld = nullptr;  // the world the timer watches
    int timerWorlds = 0;                // and the session's count of worlds then
    CPauseOverlay pause;
    std::unique_ptr<CSession> session;
    std::unique_ptr<CGhost> ghost;  // --ghost's; goes before the parts it draws with
    int slot = 1;
    bool rewinding = false;   // the rewind key held at the last clock tick
    bool rewindTold = false;  // why it cannot go back, said once a hold
    int noticeLeft = 0;       // clock ticks until the practice notice goes
    bool stirred = true;      // an input came since the last tick: its frame is still to draw

    bool Resting() const { return !stirred && noticeLeft == 0 && !rewinding && session->Resting(); }

    void ApplyVolume() const;
    unsigned HelpOffers() const;
    void Pause();
    void GoOn(int held);
    void QuietDevice(bool quiet);
    void TakeMessages();
    void NewTimer();
    void FollowWorld();
    void TickGame();
    void SeekTo(int64_t tick);
    void ShowTimer();
    void Tell(bool error, const std::string& headline, const std::string& detail);
    void RewindTick();
    void EndRewind(int held);
    void AfterPractice(int held);
};
