// The player's key changes between two ticks, held back for the next tick.
// A key message changes the game at once (a jump starts, Enter starts a
// game), but a tape's key lines after its last tick are never played: sent
// at once, a change would put the game ahead of its own tape, and a
// savestate taken then would not load. So every shell gives each change
// here and sends them, in order, just before the next tick it runs: between
// two ticks the game is as the last tick left it, with nothing pending, and
// the tape's bytes are those of keys sent at once (a key line is written
// before the tick it precedes either way). Platform-free.
#pragma once

#include <functional>
#include <vector>

class CKeyQueue {
public:
    // A change of the keys held, kept for the next tick; nothing when the
    // keys are those given last. None is lost however short.
    void Change(int mask);
    // The keys given last, sent or still waiting.
    int Latest() const { return waiting.empty() ? sent : waiting.back(); }
    // A change waits for the next tick.
    bool Waiting() const { return !waiting.empty(); }
    // Just before a tick: every change since the last one, in order.
    void Flush(const std::function<void(int mask)>& send);
    // The game was put at another tick (a load, a rewind), its controller
    // holding `held`: what waited was for the tick left, and goes. The
    // shell then gives the player's held keys again.
    void Reset(int held);

private:
    int sent = 0;  // the keys the controller was last sent
    std::vector<int> waiting;
};
