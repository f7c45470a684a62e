// The lines of a format-1 tape as a session goes: the header, the key
// messages that change the keys held (several between two ticks as "0 KEYS"
// lines), the ticks, a checkpoint every 100 ticks and the end line, built as
// text. The recorder hands them to a file as they come; the browser page
// keeps them for its download.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CGame;
struct LEVELPACK;
struct TAPE;

class CTapeWriter {
public:
    // The header (TapeHeader): format 1 on the built-in pack, else format 2
    // naming `pack`.
    explicit CTapeWriter(const LEVELPACK* pack = nullptr);
    // Every key message the controller receives, before it gets it.
    void Keys(const CGame& game, int mask);
    // After every tick.
    void AfterTick(const CGame& game);
    // Ends the open line here (a line whose keys are the ones held sends
    // nothing, so it goes on as a new line), so that what Take hands over
    // ends with whole lines.
    void CutLine();
    // The whole lines written since the last Take.
    std::string Take();
    // What is not yet taken, the open line and the end line: the tape as it
    // stands. Key messages after the last tick are left out: no tick plays
    // them, so the end line is the world as that tick left it.
    std::string Finished(const CGame& game) const;
    int64_t Ticks() const { return ticks; }

    // The run so far as a tape: the header, every whole line (taken or
    // not) and the open line, without the end line or the key messages after
    // the last tick.
    std::string Whole() const;
    // Starts the run again as the ticks 1..`at` of `run` (a tape of this
    // pack), with a checkpoint of `state` at `at`, made with `rerecords`
    // rewinds: format 2 with "#! assisted rerecords=N". What Take hands over
    // next is the whole tape from its header: Restarted says so once.
    // `held`: the keys the run holds at `at` (CTapeRunner::StartAt).
    void Restart(const TAPE& run, int64_t at, uint64_t state, int64_t rerecords, int held);
    bool TakeRestarted();
    // The rewinds so far; -1 while there were none (a format-1 header).
    int64_t Rerecords() const { return rerecords; }

private:
    std::string taken;  // what Take handed over since the header
    int64_t rerecords = -1;
    bool restarted = false;
    std::string text;
    int64_t ticks = 0;
    int held = 0;              // keys the player has sent when it reaches here
    int lineKeys = 0;          // the open line's keys...
    int64_t lineTicks = 0;     // ...and its ticks so far
    std::vector<int> pending;  // key messages since the last tick
    // The end line from before the first of them: a key message changes the
    // world at once (a jump starts, Enter starts a game).
    std::string endBeforeKeys;

    std::string OpenLine() const;
};
