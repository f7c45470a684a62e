// Turns key-mask changes into game commands and drives one tick per timer.
#pragma once

#include <cstdint>
#include <functional>

// The tick period every shell keeps: one OnTimer each 50 ms.
constexpr int TICK_MS = 50;

class CGame;
class CGraphMan;

class CControl {
public:
    CGraphMan* graphMan = nullptr;
    CGame* game = nullptr;
    int32_t prevKeys = 0;
    // Games the start key has started, in whichever world: a shell tells a
    // new game by it even where a new world took the last one's place.
    int32_t gamesStarted = 0;
    // When set, called in every tick between the world's step and its frame:
    // a shell steps a second world there (a ghost), which the frame then
    // shows as it stands after the same tick.
    std::function<void()> beforeFrame;

    void SetGraphMan(CGraphMan* graphMan);
    void SetGame(CGame* game);
    void OnTimer();
    void OnKeys(int keys);
};
