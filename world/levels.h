// The built-in level table: cell codes column by column, 16 rows a column.
#pragma once

#include <cstdint>

struct LEVELMAP {
    int32_t startColumn;
    int32_t startRow;
    int32_t columns;
    const int32_t* cells;  // columns x 16 codes; cell (c, r) is cells[c * 16 + r]

    int32_t Cell(int column, int row) const { return cells[column * 16 + row]; }
};

constexpr int LEVEL_ROWS = 16;
extern const int32_t levelCount;
// The records in playing order; the next level is the record that follows.
extern const LEVELMAP levelMaps[];
