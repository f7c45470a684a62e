// A level map: cell codes column by column, 16 rows a column. Level packs
// (world/levelpack.h) hold them.
#pragma once

#include <cstdint>

struct LEVELMAP {
    int32_t startColumn;
    int32_t startRow;
    int32_t columns;
    const int32_t* cells;  // columns x 16 codes; cell (c, r) is cells[c * 16 + r]

    int32_t Cell(int column, int row) const { return cells[column * 16 + row]; }
};

// What a map cell holds; docs/levels.md lists them with their characters in level files.
enum {
    CELL_EMPTY = 0,
    CELL_BRICK = 1,
    CELL_STONE = 2,
    CELL_PIPE_BODY = 3,
    CELL_PIPE_TOP = 4,
    CELL_QUESTION_COIN = 5,
    CELL_QUESTION_POWERUP = 6,
    CELL_QUESTION_COINS = 7,
    CELL_BRICK_POWERUP = 8,
    CELL_BRICK_STAR = 9,
    CELL_BRICK_COINS = 10,
    CELL_FUNGUS_DEMON = 11,
    CELL_TORTOISE_DEMON = 12,
    CELL_FLY_TORTOISE_DEMON = 13,
    CELL_CLIP_DEMON = 14,
    CELL_GROUND = 15,
    CELL_COIN = 16,
    CELL_BEETLE_DEMON = 17,
};

constexpr int LEVEL_ROWS = 16;
