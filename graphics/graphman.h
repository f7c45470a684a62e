// Draws one frame: the background, then every object in three layer passes,
// or the help screen while no game runs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CGraph;
class CGame;

constexpr uint32_t BACKGROUND_COLOUR = 0x5080FF;
constexpr uint32_t HELP_TEXT_COLOUR = 0xFFFF00;

// One line of the help screen, its top-left corner and its GBK bytes.
struct HELPTEXT {
    int x;
    int y;
    std::string text;
};

class CGraphMan {
public:
    CGraph* graph = nullptr;
    CGame* game = nullptr;
    std::vector<HELPTEXT> helpText;  // empty: the built-in lines

    void SetGraph(CGraph* graph);
    void SetGame(CGame* game);
    // The shell's own help screen (its language, the keys it binds).
    void SetHelpText(std::vector<HELPTEXT> lines);
    void Draw();
};
