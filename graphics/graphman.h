// Draws one frame: the background, then every object in three layer passes,
// or the help screen while no game runs.
#pragma once

#include <cstdint>

class CGraph;
class CGame;

constexpr uint32_t BACKGROUND_COLOUR = 0x5080FF;
constexpr uint32_t HELP_TEXT_COLOUR = 0xFFFF00;

class CGraphMan {
public:
    CGraph* graph = nullptr;
    CGame* game = nullptr;

    void SetGraph(CGraph* graph);
    void SetGame(CGame* game);
    void Draw();
};
