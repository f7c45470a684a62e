// A PNG of every frame of every sprite set, enlarged, each set under its
// name, on a checkerboard so transparent pixels show as such.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/sprites.h"

constexpr int CONTACTSHEET_SCALE = 4;       // each sprite pixel is a 4 x 4 block
constexpr int CONTACTSHEET_FRAME_GAP = 8;   // sheet pixels between two frames of a set
constexpr int CONTACTSHEET_CHECK_SIZE = 8;  // side of one checkerboard square
constexpr uint32_t CONTACTSHEET_CHECK_LIGHT = 0xB4B4C0;
constexpr uint32_t CONTACTSHEET_CHECK_DARK = 0x8C8C9C;
constexpr uint32_t CONTACTSHEET_LABEL_COLOUR = 0xFFFFFF;  // set names, on a dark ground

// Where everything lies on the sheet. Frame f of set s has its top-left
// corner at (framesX[s] + f * (width * SCALE + FRAME_GAP), framesY[s]).
struct CONTACTSHEETLAYOUT {
    int width;
    int height;
    int labelX[SPR_COUNT];
    int labelY[SPR_COUNT];
    int framesX[SPR_COUNT];
    int framesY[SPR_COUNT];
};

CONTACTSHEETLAYOUT ContactSheetLayout();

// Writes the sheet to `path`. On failure returns false and, when `error` is
// not null, says why in it.
bool WriteContactSheet(const char* path, std::string* error);
