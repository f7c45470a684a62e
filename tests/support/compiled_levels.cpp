// The two levels as the program compiled them before they became a level
// file: the grids turned into the table of cell codes at compile time. The
// tests hold the pack read from levels/tavrona.tvl against this table, code
// for code, so the move changed no level.
#include "tests/support/compiled_levels.h"

#include <array>

namespace {

// clang-format off
constexpr const char* kLevel1Grid[] = {
    // columns 0 to 99
    //   0         1         2         3         4         5         6         7         8         9
    "r04 ....................................................................................................",
    "r05 ...........................................................................BB.......................",
    "r06 .....................5.....................................................11111111...115...........",
    "r07 ....................................................................................................",
    "r08 ....................................................................................................",
    "r09 ....................................................................................................",
    "r10 ...............5...16151...................4.........4..................161.............A.....19....",
    "r11 ..................................4........3.........3..............................................",
    "r12 ...........................4......3........3.........3..............................................",
    "r13 ........................B..3......3.....B..3.....B.B.3.....................................B.B......",
    "r14 FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF..FFFFFFFFFFFFFFFF...FFFFFFFFFFFFFFFF",
    "r15 FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF..FFFFFFFFFFFFFFFF...FFFFFFFFFFFFFFFF",
    // columns 100 to 199
    //   0         1         2         3         4         5         6         7         8         9
    "r04 ....................................................................................................",
    "r05 ....................................................................................................",
    "r06 ....6............111....1551.......................................................22...............",
    "r07 ..................................................................................222...............",
    "r08 .................................................................................2222...............",
    "r09 ................................................................................22222...............",
    "r10 .5..5..5......1..........11......2..2.........22..2............1151............222222...............",
    "r11 ................................22..22.......222..22..........................2222222...............",
    "r12 ....C..........................222..222.....2222..222.....4...............4..22222222...............",
    "r13 .........B.B......B.B.....B.B.2222..2222...22222..2222....3........B.B....3.222222222...............",
    "r14 FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF..FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    "r15 FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF..FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
};

// Sixty strings in five blocks of twelve, covering 100 + 100 + 100 + 100 + 12 = 412 columns.
// Nothing in the data marks where a block ends: PutLevel counts twelve lines at a time, so a line
// added or dropped breaks the build. A column's number is the start of its block plus its place in
// the line, so the E in r08 just after the first dot of the second block stands in column 101.
constexpr const char* kLevel2Grid[] = {
    // columns 0 to 99
    //   0         1         2         3         4         5         6         7         8         9
    "r04 ....................................................................................................",
    "r05 ....................................................................................................",
    "r06 ....................................................................................................",
    "r07 ....................................................................................................",
    "r08 ................................................E...................................E...............",
    "r09 ..........................................................................G...............E......G..",
    "r10 ................................................4...................................4...............",
    "r11 ................................................3...................................3.....4.........",
    "r12 ................................................3.......C.C...........C.............3.....3.........",
    "r13 ..................H..........B.B.B........B.B.B.3............................B.B.B..3...H.3.........",
    "r14 FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF.F.FF.FF.FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    "r15 FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF.F.FF.FF.FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    // columns 100 to 199
    //   0         1         2         3         4         5         6         7         8         9
    "r04 ................GG..................................................................................",
    "r05 ....................................................................................................",
    "r06 ...................................................................1111111..........................",
    "r07 ....................................................................................................",
    "r08 .E.........E........................................................................................",
    "r09 .....G...............................................E..............................................",
    "r10 .4.........4..........E...........................................2.....D..2..........D....D....1191",
    "r11 .3.........3.........................................4............2........2........................",
    "r12 .3.........3..........4...C......C.C.C......C........3............2........2........................",
    "r13 .3.........3...B.B.B..3..............................3....B.B.B...2........2........................",
    "r14 FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF.F.FF.F.FF.FFFFFFFF",
    "r15 FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF.F.FF.F.FF.FFFFFFFF",
    // columns 200 to 299
    //   0         1         2         3         4         5         6         7         8         9
    "r04 ....................................................................................................",
    "r05 ....................................................................................................",
    "r06 ....................................................................................................",
    "r07 ...........................................................E........................................",
    "r08 .......................................................E............................................",
    "r09 ...................................GG..............E.......4........................................",
    "r10 1111...................................................4...3.......................................2",
    "r11 ...................................................4...3...3......................................22",
    "r12 .....................C2............................3...3...3....C................................222",
    "r13 ......................2......................B.B.B.3...3...3..........B.B.B......B.........B....2222",
    "r14 FFFFFFFFF.F.F.FFFFFFFFFFFFFFFFFF........FFFFFFFFFF.FF..FF..FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    "r15 FFFFFFFFF.F.F.FFFFFFFFFFFFFFFFFF........FFFFFFFFFF.FF..FF..FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
    // columns 300 to 399
    //   0         1         2         3         4         5         6         7         8         9
    "r04 ....................................................................................................",
    "r05 ....................................................................................................",
    "r06 ...2...........................................................................................22...",
    "r07 ..22...........................................................................................22...",
    "r08 .222.........................................................................................2.22...",
    "r09 2222..GG.......G....G...................GG...GG...........................E..................2.22...",
    "r10 2222................................................................................E......2.2.22...",
    "r11 2222......................................................................4................2.2.22...",
    "r12 2222....H..................2..C2........................C........C.C.C....3.........4....2.2.2.22...",
    "r13 2222.......................2...2..........................................3.........3....2.2.2.22...",
    "r14 FFFFFFFFFFFFFF...FF...FFFFFFFFFFFFFFFF.....F....FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF.F.F.F.FFFFF",
    "r15 FFFFFFFFFFFFFF...FF...FFFFFFFFFFFFFFFF.....F....FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF.F.F.F.FFFFF",
    // columns 400 to 411
    //   0         1
    "r04 ............",
    "r05 ............",
    "r06 ............",
    "r07 ............",
    "r08 ............",
    "r09 ............",
    "r10 ............",
    "r11 ............",
    "r12 ............",
    "r13 ............",
    "r14 FFFFFFFFFFFF",
    "r15 FFFFFFFFFFFF",
};
// clang-format on
// Each block covers up to 100 columns; its line for row r (4..15) is
// "rNN " followed by one character per column.
constexpr int kGridRows = 12;
// The pictures leave out rows 0 to 3. PutLevel never writes those cells, so they keep the zero
// that the table starts with.
constexpr int kFirstGridRow = 4;
// The letter r, two digits and a blank. Widths are measured, and cells read, from behind these
// four characters.
constexpr int kRowPrefix = 4;

// Digits 1 to 9 stand for themselves and the letters go on from there: A is 10, F is 15 and H is
// 17. Every other character, the digit 0 and small letters among them, gives -1, which PutLevel
// takes as a malformed grid.
constexpr int CellCode(char c) {
    if (c == '.') return CELL_EMPTY;
    if (c >= '1' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'H') return c - 'A' + 10;
    return -1;
}

// Counts at compile time, which std::strlen is not sure to do in a constant expression. The row
// prefix is included: a full line of 100 columns gives 104.
constexpr int Length(const char* s) {
    int n = 0;
    while (s[n] != 0)
        ++n;
    return n;
}

// These two counts must agree with the pictures. PutLevel compares them with the widths it adds
// up, so widening a level means changing both its grid and its number here.
constexpr int kLevel1Columns = 200;
constexpr int kLevel2Columns = 412;
constexpr int kRecordHeader = 3;
// One integer for the level count, three for each record's header, then 200 + 412 = 612 columns of
// LEVEL_ROWS cells. A further level has to be added to this sum, to BuildTable and to
// compiledLevelMaps.
constexpr int kTableSize = 1 + kRecordHeader * 2 + (kLevel1Columns + kLevel2Columns) * LEVEL_ROWS;

// Writes one LEVELMAP record at `at`; returns false when the grid is not a
// well-formed picture of `columns` columns.
template <std::size_t N, std::size_t G>
constexpr bool PutLevel(std::array<int32_t, N>& table, int at, const char* const (&grid)[G],
                        int columns) {
    table[at] = 4;      // start column
    table[at + 1] = 0;  // start row: the hero drops in from the top
    table[at + 2] = columns;
    // The loops below read twelve lines for every block they start, so an incomplete last block
    // would take them past the end of the grid.
    if (G % kGridRows != 0) return false;
    int column0 = 0;
    for (std::size_t b = 0; b < G; b += kGridRows) {
        // The first line sets the width of its block and the other eleven must match it. Blocks
        // may differ from each other: the last one of level 2 has 16 - 4 = 12 columns.
        const int width = Length(grid[b]) - kRowPrefix;
        for (int r = 0; r < kGridRows; ++r) {
            const char* line = grid[b + r];
            if (Length(line) - kRowPrefix != width) return false;
            // The label must name the row the line stands for, which catches lines that were
            // swapped or left out. For "r14" this is 1 * 10 + 4 = 14, right only when r is 10.
            if (line[0] != 'r' || (line[1] - '0') * 10 + (line[2] - '0') != r + kFirstGridRow)
                return false;
            for (int c = 0; c < width; ++c) {
                const int code = CellCode(line[kRowPrefix + c]);
                if (code < 0) return false;
                // The picture runs along rows but the table is stored column by column, so
                // neighbours in a line lie LEVEL_ROWS apart. In level 2 the E at column 101, row 8
                // has column0 = 100, c = 1 and r = 4, and puts 14 at 101 * LEVEL_ROWS + 8 behind
                // the header. Row 15 is the last one drawn, so LEVEL_ROWS must be at least 16 or
                // the cells of one column would run into the next.
                table[at + kRecordHeader + (column0 + c) * LEVEL_ROWS + kFirstGridRow + r] = code;
            }
        }
        // For level 2 this goes 100, 200, 300, 400, 412.
        column0 += width;
    }
    // The total is known only after the cells are written. A grid that is too wide may by then
    // have written beyond its own record, but the false returned here stops the build, and an
    // index past the whole table is itself an error in a constant expression.
    return column0 == columns;
}

// Carries the verdict along with the table, so that the static_assert below can test it. `ok`
// starts false and only BuildTable sets it.
struct BuiltTable {
    std::array<int32_t, kTableSize> table{};
    bool ok = false;
};

constexpr BuiltTable BuildTable() {
    BuiltTable t;
    t.table[0] = 2;
    // The first record begins at 1, behind the count, and takes 3 + 200 * LEVEL_ROWS integers, so
    // the second begins at 4 + 200 * LEVEL_ROWS. The offsets in compiledLevelMaps repeat this sum
    // and have to change with it.
    const int second = 1 + kRecordHeader + kLevel1Columns * LEVEL_ROWS;
    // Level 2 is not written at all when level 1 is malformed, so `ok` is true only if both grids
    // passed.
    t.ok = PutLevel(t.table, 1, kLevel1Grid, kLevel1Columns) &&
           PutLevel(t.table, second, kLevel2Grid, kLevel2Columns);
    return t;
}

// Being constexpr, this makes the compiler run BuildTable, so a wrong character or width shows up
// in the build and not in a test run.
constexpr BuiltTable kBuilt = BuildTable();
static_assert(kBuilt.ok, "a level grid is malformed");

}  // namespace

// The level table as one block of integers: the count, then each record
// (start column, start row, columns, cells) right after the previous one.
constexpr std::array<int32_t, kTableSize> levelTable = kBuilt.table;

// Slot 0, which BuildTable sets to 2. It must equal the number of entries in compiledLevelMaps,
// which nothing here checks.
const int32_t compiledLevelCount = levelTable[0];

// Each entry takes its start column, start row and column count from its record's header, and
// points at the cells right behind it: index 4 for level 1 and 7 + 200 * LEVEL_ROWS for level 2.
// The cells are not copied; the pointers stay valid because levelTable has static storage. The
// cell at a column and row is found at column * LEVEL_ROWS + row from the pointer, the order in
// which PutLevel stored it.
const LEVELMAP compiledLevelMaps[] = {
    {levelTable[1], levelTable[2], levelTable[3], &levelTable[1 + kRecordHeader]},
    {levelTable[1 + kRecordHeader + kLevel1Columns * LEVEL_ROWS],
     levelTable[2 + kRecordHeader + kLevel1Columns * LEVEL_ROWS],
     levelTable[3 + kRecordHeader + kLevel1Columns * LEVEL_ROWS],
     &levelTable[1 + 2 * kRecordHeader + kLevel1Columns * LEVEL_ROWS]},
};
