// Turns key-mask changes into game commands and drives one tick per timer.
#pragma once

#include <cstdint>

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
