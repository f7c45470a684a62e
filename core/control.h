// Turns key-mask changes into game commands and drives one tick per timer.
#pragma once

#include <cstdint>

// The tick period every shell keeps: one OnTimer each 50 ms.
constexpr int TICK_MS = 50;

class CGame;
class CGraphMan;

class CControl {
public:
    CGraphMan* graphMan = nullptr;
    CGame* game = nullptr;
    int32_t prevKeys = 0;

    void SetGraphMan(CGraphMan* graphMan);
    void SetGame(CGame* game);
    void OnTimer();
    void OnKeys(int keys);
};
