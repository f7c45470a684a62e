// The level table against the figures the level designers gave with it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "world/levels.h"

namespace {

struct LEVELCASE {
    int index;
    int columns;
    std::map<int, int> counts;  // cell code -> number of cells
    int total;
};

class LevelTable : public ::testing::TestWithParam<LEVELCASE> {};

TEST_P(LevelTable, SizeStartAndCellCounts) {
    const LEVELCASE& c = GetParam();
    const LEVELMAP& m = levelMaps[c.index];
    EXPECT_EQ(m.columns, c.columns);
    EXPECT_EQ(m.startColumn, 4);
    EXPECT_EQ(m.startRow, 0);
    std::map<int, int> counts;
    int total = 0;
    for (int col = 0; col < m.columns; ++col) {
        for (int r = 0; r < LEVEL_ROWS; ++r) {
            const int code = m.Cell(col, r);
            ASSERT_GE(code, 0);
            ASSERT_LE(code, 17);
            if (code == 0) continue;
            ++counts[code];
            ++total;
            EXPECT_GE(r, 4) << "rows 0 to 3 are empty, column " << col;
        }
        // The ground rows are identical.
        EXPECT_EQ(m.Cell(col, 14), m.Cell(col, 15)) << "column " << col;
    }
    EXPECT_EQ(counts, c.counts);
    EXPECT_EQ(total, c.total);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelTable,
                         ::testing::Values(LEVELCASE{0,
                                                     200,
                                                     {{1, 27},
                                                      {2, 88},
                                                      {3, 11},
                                                      {4, 6},
                                                      {5, 10},
                                                      {6, 3},
                                                      {9, 1},
                                                      {10, 1},
                                                      {11, 16},
                                                      {12, 1},
                                                      {15, 386}},
                                                     550},
                                           LEVELCASE{1,
                                                     412,
                                                     {{1, 14},
                                                      {2, 78},
                                                      {3, 29},
                                                      {4, 12},
                                                      {9, 1},
                                                      {11, 23},
                                                      {12, 15},
                                                      {13, 3},
                                                      {14, 12},
                                                      {15, 736},
                                                      {16, 15},
                                                      {17, 3}},
                                                     941}),
                         [](const ::testing::TestParamInfo<LEVELCASE>& i) {
                             return "level" + std::to_string(i.param.index + 1);
                         });

TEST(LevelTable, RecordsFollowOneAnother) {
    EXPECT_EQ(levelCount, 2);
    // Each record's cells end exactly where the next record begins.
    const int32_t* end1 = levelMaps[0].cells + levelMaps[0].columns * LEVEL_ROWS;
    EXPECT_EQ(reinterpret_cast<const int32_t*>(end1) + 3, levelMaps[1].cells);
    EXPECT_EQ(end1[0], levelMaps[1].startColumn);
    EXPECT_EQ(end1[2], levelMaps[1].columns);
}

TEST(LevelTable, FirstLevelGaps) {
    const LEVELMAP& m = levelMaps[0];
    for (int col = 0; col < m.columns; ++col) {
        const bool gap =
            (col >= 63 && col <= 64) || (col >= 81 && col <= 83) || (col >= 148 && col <= 149);
        EXPECT_EQ(m.Cell(col, 14) == 0, gap) << "column " << col;
    }
}

TEST(LevelTable, RightColumnOfEveryPipeIsEmpty) {
    for (int i = 0; i < levelCount; ++i) {
        const LEVELMAP& m = levelMaps[i];
        for (int col = 0; col < m.columns; ++col) {
            for (int r = 0; r < LEVEL_ROWS; ++r) {
                const int code = m.Cell(col, r);
                if (code != 3 && code != 4) continue;
                ASSERT_LT(col + 1, m.columns);
                EXPECT_EQ(m.Cell(col + 1, r), 0) << "level " << i << " column " << col;
            }
        }
    }
}

TEST(LevelTable, FirstTwentyColumnsOfLevelOne) {
    // What a level start builds: ground, one question block, one brick.
    const LEVELMAP& m = levelMaps[0];
    std::map<int, int> counts;
    for (int col = 0; col < 20; ++col)
        for (int r = 0; r < LEVEL_ROWS; ++r)
            if (m.Cell(col, r) != 0) ++counts[m.Cell(col, r)];
    EXPECT_EQ(counts, (std::map<int, int>{{15, 40}, {5, 1}, {1, 1}}));
    EXPECT_EQ(m.Cell(15, 10), 5);
    EXPECT_EQ(m.Cell(19, 10), 1);
}

}  // namespace
