// The built-in pack against the figures the level designers gave with it and
// the table the program compiled before; the reader's errors and warnings.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/compiled_levels.h"
#include "world/levelpack.h"
#include "world/levels.h"
#include "world/sha256.h"

namespace {

// Checks the level-pack reader from three sides: the packs that ship, small packs written in the
// code, and the hash that identifies a pack's text. The table tests compare the maps of
// BuiltInPack with hand-given counts, held one level to a LEVELCASE, and with the compiled maps
// cell for cell. The file tests pass text, mostly from SmallPack with a few edits, to
// ReadLevelPack and look at the maps or at the notes it fills in. Each test declares its own pack
// and notes or reads the shared built-in pack, so the tests need no order among themselves.
struct LEVELCASE {
    int index;
    int columns;
    // Only codes that occur are listed, and empty cells are left out. The whole map is compared,
    // so a code that turns up in the level but not here fails the test too.
    std::map<int, int> counts;  // cell code -> number of cells
    // Must equal the sum of the counts above: 550 for the first level, 941 for the second.
    int total;
};

// Adds nothing to the base and exists only for TEST_P. GoogleTest registers the parameterized
// cases under "Levels/LevelTable", so they stay apart from the plain LevelTable tests further
// down.
class LevelTable : public ::testing::TestWithParam<LEVELCASE> {};

TEST_P(LevelTable, SizeStartAndCellCounts) {
    const LEVELCASE& c = GetParam();
    const LEVELMAP& m = BuiltInPack().maps[c.index];
    EXPECT_EQ(m.columns, c.columns);
    EXPECT_EQ(m.startColumn, 4);
    EXPECT_EQ(m.startRow, 0);
    std::map<int, int> counts;
    int total = 0;
    for (int col = 0; col < m.columns; ++col) {
        for (int r = 0; r < LEVEL_ROWS; ++r) {
            const int code = m.Cell(col, r);
            // ASSERT leaves the test at the first code out of range, where EXPECT would go on and
            // count it.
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
                             // GoogleTest needs these names to be unique and made of letters,
                             // digits and underscores. Index 0 becomes "level1", so the names
                             // count from one while the indexes count from zero.
                             return "level" + std::to_string(i.param.index + 1);
                         });

TEST(LevelTable, BuiltInPackIsTheCompiledTableCodeForCode) {
    const LEVELPACK& pack = BuiltInPack();
    // Has to stop the test on a mismatch, since the loop below uses the compiled count to index
    // both tables.
    ASSERT_EQ(static_cast<int>(pack.maps.size()), compiledLevelCount);
    for (int i = 0; i < compiledLevelCount; ++i) {
        const LEVELMAP& got = pack.maps[i];
        const LEVELMAP& want = compiledLevelMaps[i];
        EXPECT_EQ(got.startColumn, want.startColumn);
        EXPECT_EQ(got.startRow, want.startRow);
        // Fatal because the loops run to the wanted width and would otherwise ask a narrower map
        // for columns beyond its end.
        ASSERT_EQ(got.columns, want.columns);
        for (int c = 0; c < want.columns; ++c)
            for (int r = 0; r < LEVEL_ROWS; ++r)
                ASSERT_EQ(got.Cell(c, r), want.Cell(c, r))
                    << "level " << i << " cell " << c << "," << r;
    }
    // The game steps to the next level as the next record.
    EXPECT_EQ(&pack.maps[0] + 1, &pack.maps[1]);
    EXPECT_EQ(pack.name, "tavrona");
    EXPECT_TRUE(IsBuiltInPack(pack));
    EXPECT_EQ(pack.sha256, Sha256Hex(BuiltInPackText()));
}

TEST(LevelTable, BuiltInPackReadsWithoutANote) {
    LEVELPACK pack;
    std::vector<LEVELNOTE> notes;
    // EXPECT rather than ASSERT, so that after a failed read the loop below still prints the notes
    // that say why.
    EXPECT_TRUE(ReadLevelPack(BuiltInPackText(), &pack, &notes));
    // Any note fails the test, a warning as well as an error, although a warning alone lets the
    // read succeed.
    for (const LEVELNOTE& n : notes)
        ADD_FAILURE() << NoteText("tavrona.tvl", n);
}

// The pack that ships with the game reads cleanly, and its levels between
// them show the player every kind of cell there is.
TEST(ShippedPack, LanternsReadsWithoutANoteAndUsesEveryCellCode) {
    // TAVRONA_SOURCE_DIR has to be defined as a quoted string, because it is joined to the path as
    // adjacent literals. Binary mode hands the reader the file's own line ends on every platform.
    std::ifstream in(TAVRONA_SOURCE_DIR "/levels/lanterns.tvl", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    LEVELPACK pack;
    std::vector<LEVELNOTE> notes;
    ASSERT_TRUE(ReadLevelPack(text.str(), &pack, &notes));
    for (const LEVELNOTE& n : notes)
        ADD_FAILURE() << NoteText("lanterns.tvl", n);
    EXPECT_EQ(pack.name, "lanterns");
    ASSERT_EQ(pack.maps.size(), 3u);
    std::set<int> used;
    for (const LEVELMAP& m : pack.maps)
        for (int col = 0; col < m.columns; ++col)
            for (int r = 0; r < LEVEL_ROWS; ++r)
                used.insert(m.Cell(col, r));
    // CELL_BEETLE_DEMON is the last code of the enum.
    for (int code = CELL_EMPTY; code <= CELL_BEETLE_DEMON; ++code)
        EXPECT_EQ(used.count(code), 1u) << "no cell of code " << code;
}

TEST(LevelTable, FirstLevelGaps) {
    const LEVELMAP& m = BuiltInPack().maps[0];
    for (int col = 0; col < m.columns; ++col) {
        // The three gaps are 2, 3 and 2 columns wide, 7 in all. That leaves 193 of the 200 columns
        // with ground, and at two rows each this gives the 386 cells of code 15 in the table
        // above, so moving or widening a gap means changing both places.
        const bool gap =
            (col >= 63 && col <= 64) || (col >= 81 && col <= 83) || (col >= 148 && col <= 149);
        // Comparing the two truth values catches both a gap that was filled and a hole where none
        // belongs. Row 14 is enough, as the table test holds row 15 equal to it.
        EXPECT_EQ(m.Cell(col, 14) == 0, gap) << "column " << col;
    }
}

TEST(LevelTable, RightColumnOfEveryPipeIsEmpty) {
    for (const LEVELMAP& m : BuiltInPack().maps) {
        // The index comes from the element's position in the vector, which works only while m is a
        // reference into it; a copy would make the subtraction meaningless.
        const int i = static_cast<int>(&m - BuiltInPack().maps.data());
        for (int col = 0; col < m.columns; ++col) {
            for (int r = 0; r < LEVEL_ROWS; ++r) {
                const int code = m.Cell(col, r);
                if (code != 3 && code != 4) continue;
                // A pipe in the last column has no right neighbour, so the test must stop here
                // before the next line reads one.
                ASSERT_LT(col + 1, m.columns);
                EXPECT_EQ(m.Cell(col + 1, r), 0) << "level " << i << " column " << col;
            }
        }
    }
}

TEST(LevelTable, FirstTwentyColumnsOfLevelOne) {
    // What a level start builds: ground, one question block, one brick.
    const LEVELMAP& m = BuiltInPack().maps[0];
    std::map<int, int> counts;
    for (int col = 0; col < 20; ++col)
        for (int r = 0; r < LEVEL_ROWS; ++r)
            if (m.Cell(col, r) != 0) ++counts[m.Cell(col, r)];
    // Ground fills both bottom rows of all 20 columns, hence 40; the first gap only starts at
    // column 63.
    EXPECT_EQ(counts, (std::map<int, int>{{15, 40}, {5, 1}, {1, 1}}));
    EXPECT_EQ(m.Cell(15, 10), 5);
    EXPECT_EQ(m.Cell(19, 10), 1);
}

// A pack of one 20-column level; `edit` changes its text before reading.
// `drop`: cells cut from the right of every row.
std::string SmallPack(const std::vector<std::pair<std::string, std::string>>& edits = {},
                      int drop = 0) {
    std::string text =
        "tavrona-levels 1\n"
        "pack small\n"
        "author Someone\n"
        "licence CC0\n"
        "\n"
        "level First steps\n"
        "# a ruler\n"
        "r04 ....................\n"
        "r05 ....................\n"
        "r06 ....................\n"
        "r07 ....................\n"
        "r08 ....................\n"
        "r09 ....................\n"
        "r10 ........4.....5.....\n"
        "r11 ........3...........\n"
        "r12 ........3.......C...\n"
        "r13 ..........B.........\n"
        "r14 FFFFFFFFFFFFFF..FFFF\n"
        "r15 FFFFFFFFFFFFFF..FFFF\n";
    // Edits run in order, each on the first match in the text as the earlier ones left it. The
    // same edit given twice can therefore change r14 and then r15, because the first match is gone
    // by the second round.
    for (const auto& e : edits) {
        const size_t at = text.find(e.first);
        if (at == std::string::npos) {
            // An edit that matches nothing would leave the pack as it was and test the wrong
            // thing, so it counts as a failure.
            ADD_FAILURE() << "no " << e.first;
            continue;
        }
        text.replace(at, e.first.size(), e.second);
    }
    // Each "\nr" marks the start of a row, and the cells go from just before the newline that ends
    // it, so every row must end in one. With drop 3 the 20 cells become 17; with 0 nothing is
    // erased. Any other line starting with "r" would be cut as well.
    for (size_t at = text.find("\nr"); at != std::string::npos; at = text.find("\nr", at + 1))
        text.erase(text.find('\n', at + 1) - drop, drop);
    return text;
}

TEST(LevelFile, ASmallPackReads) {
    LEVELPACK pack;
    std::vector<LEVELNOTE> notes;
    ASSERT_TRUE(ReadLevelPack(SmallPack(), &pack, &notes));
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(pack.name, "small");
    EXPECT_EQ(pack.author, "Someone");
    EXPECT_EQ(pack.licence, "CC0");
    ASSERT_EQ(pack.maps.size(), 1u);
    EXPECT_EQ(pack.titles[0], "First steps");
    const LEVELMAP& m = pack.maps[0];
    EXPECT_EQ(m.columns, 20);
    // The text has no start line, so column 4 and row 0 are what the reader fills in by itself.
    EXPECT_EQ(m.startColumn, 4);
    EXPECT_EQ(m.startRow, 0);
    EXPECT_EQ(m.Cell(8, 10), CELL_PIPE_TOP);
    EXPECT_EQ(m.Cell(16, 12), CELL_TORTOISE_DEMON);
    EXPECT_EQ(m.Cell(14, 14), CELL_EMPTY);
    EXPECT_EQ(m.Cell(19, 15), CELL_GROUND);
    EXPECT_FALSE(IsBuiltInPack(pack));

    // Two blocks, a start line and CR LF line ends give the same level, wider.
    std::string two = SmallPack({{"level First steps\n", "level First steps\r\nstart 2 9\r\n"}});
    // Taken after the edit and up to the end of the text, so appending it repeats the whole grid
    // as a second block to the right of the first.
    const std::string rows = two.substr(two.find("r04"));
    two += rows;
    // GoogleTest evaluates the streamed message only when the assertion fails, so notes.at(0) does
    // not throw on a good read that left no notes.
    ASSERT_TRUE(ReadLevelPack(two, &pack, &notes)) << NoteText("f", notes.at(0));
    EXPECT_EQ(pack.maps[0].columns, 40);
    EXPECT_EQ(pack.maps[0].startColumn, 2);
    EXPECT_EQ(pack.maps[0].startRow, 9);
    // Column 28 is cell 8 of the second block, after the 20 columns of the first.
    EXPECT_EQ(pack.maps[0].Cell(28, 10), CELL_PIPE_TOP);
}

// The editor's palette comes from CellChar: each character it gives reads back as its code,
// and every code has one.
TEST(LevelFile, EachCellCharReadsBackAsItsCode) {
    // Declared outside the loop because its final value is checked afterwards: the walk stops at
    // the first code without a character, so a missing one in the middle ends it early and fails
    // that check.
    int code = 0;
    for (; CellChar(code) != '\0'; ++code) {
        // Two rows above the pipe top, where a plant may stand too.
        const std::string cell(1, CellChar(code));
        // The edit swaps the ninth dot of r08 for the character, which keeps the row at 20 cells.
        // The cell to its right stays empty, as a pipe needs.
        LEVELPACK pack;
        std::vector<LEVELNOTE> notes;
        ASSERT_TRUE(
            ReadLevelPack(SmallPack({{"r08 .........", "r08 ........" + cell}}), &pack, &notes))
            << cell << ": " << NoteText("f", notes.at(0));
        EXPECT_EQ(pack.maps[0].Cell(8, 8), code) << cell;
    }
    EXPECT_EQ(code, CELL_BEETLE_DEMON + 1);
    EXPECT_EQ(CellChar(-1), '\0');
}

struct BADCASE {
    const char* what;
    std::vector<std::pair<std::string, std::string>> edits;
    // Both count from 1 in the text after the edits, so an edit that adds or removes a line moves
    // them.
    int line, column;
    const char* reason;  // a part of the message
    // Last and with a default, so that only the case that narrows the level has to give it.
    int drop = 0;
};

TEST(LevelFile, EachFaultIsNamedAtItsLineAndColumn) {
    // With the row's own 20 cells and two more dots the row gets LEVEL_MAX_COLUMNS + 3 cells. The
    // expected column 4005 fits a limit of 4000: 4 characters of label, 4000 cells, then the first
    // one too many. Changing the limit means changing that number.
    const std::string wide = std::string(LEVEL_MAX_COLUMNS - 19, '.');
    const BADCASE cases[] = {
        {"an unknown cell",
         {{"r10 ........4.....5", "r10 ........4..x..5"}},
         14,
         16,
         "unknown cell 'x'"},
        {"a ragged row",
         {{"r11 ........3...........", "r11 ........3.........."}},
         15,
         24,
         "this row has 19 cells"},
        {"a row out of order", {{"r11 ", "r12 "}}, 15, 2, "expected r11"},
        {"a block cut short",
         {{"r15 FFFFFFFFFFFFFF..FFFF\n", ""}},
         18,
         1,
         "r15 to r15 are missing"},
        {"too narrow", {}, 6, 1, "17 columns wide", 3},
        {"too wide",
         {{"r04 ....................", "r04 ...................." + wide + ".."}},
         8,
         4005,
         "wider than"},
        {"a pipe without its empty right cell",
         {{"r11 ........3.", "r11 ........31"}},
         15,
         13,
         "cell to its right"},
        {"a pipe at the right edge",
         {{"r11 ........3...........", "r11 ........3..........3"}},
         15,
         24,
         "cell to its right"},
        {"a plant not above a pipe top", {{"r08 ........", "r08 ....E..."}}, 12, 9, "plant (E)"},
        {"no ground under the start",
         {{"r14 FFFFF", "r14 FFFF."}, {"r15 FFFFF", "r15 FFFF."}},
         6,
         1,
         "nothing solid under the start"},
        {"a start inside the ground",
         {{"level First steps\n", "level First steps\nstart 4 15\n"}},
         7,
         7,
         "start COLUMN ROW"},
        {"a bad first line",
         {{"tavrona-levels 1", "tavrona-level 1"}},
         1,
         1,
         "expected \"tavrona-levels 1\""},
        {"a newer format", {{"tavrona-levels 1", "tavrona-levels 2"}}, 1, 16, "format 2 is newer"},
        {"a pack name that is a path", {{"pack small", "pack ../small"}}, 2, 6, "a pack's name"},
        {"no licence", {{"licence CC0\n", ""}}, 5, 1, "no \"licence\" line"},
        {"an unknown line", {{"# a ruler", "ruler"}}, 7, 1, "unknown line \"ruler\""},
        {"a grid before any level", {{"level First steps\n", ""}}, 7, 1, "inside a level"},
    };
    for (const BADCASE& c : cases) {
        LEVELPACK pack;
        std::vector<LEVELNOTE> notes;
        EXPECT_FALSE(ReadLevelPack(SmallPack(c.edits, c.drop), &pack, &notes)) << c.what;
        // A failed read must leave no maps behind, so a caller cannot play half a pack.
        EXPECT_TRUE(pack.maps.empty()) << c.what;
        ASSERT_FALSE(notes.empty()) << c.what;
        // Only the first note is compared; one fault may lead to others after it.
        const LEVELNOTE& n = notes[0];
        EXPECT_FALSE(n.warning) << c.what;
        EXPECT_EQ(
            NoteText("f.tvl", n)
                .substr(0, 6 + std::to_string(n.line).size() + std::to_string(n.column).size() + 2),
            "f.tvl:" + std::to_string(c.line) + ":" + std::to_string(c.column) + ":")
            << c.what << ": " << NoteText("f.tvl", n);
        EXPECT_NE(n.reason.find(c.reason), std::string::npos) << c.what << ": " << n.reason;
    }
}

TEST(LevelFile, TooManyObjectsForThePoolIsAnError) {
    // Ten-coin bricks all along a long level: the coins they give out may
    // all be alive at once.
    std::string text = "tavrona-levels 1\npack many\nauthor A\nlicence B\nlevel Coins\n";
    const int columns = 400;
    for (int r = 4; r < 16; ++r) {
        // Row 6 is all bricks, rows 14 and 15 are ground and the rest is empty.
        const char cell = r == 6 ? 'A' : r >= 14 ? 'F' : '.';
        text += "r" + std::string(r < 10 ? "0" : "") + std::to_string(r) + " " +
                std::string(columns, cell) + "\n";
    }
    LEVELPACK pack;
    std::vector<LEVELNOTE> notes;
    EXPECT_FALSE(ReadLevelPack(text, &pack, &notes));
    ASSERT_FALSE(notes.empty());
    // The error concerns the whole level, so it is named at the level line, the fifth of this
    // text.
    EXPECT_EQ(notes[0].line, 5);
    EXPECT_NE(notes[0].reason.find("objects could be alive"), std::string::npos);
    // A quarter of them fit.
    for (size_t at = text.find('A'); at != std::string::npos; at = text.find('A', at + 1))
        if ((at - text.find("r06")) % 4 != 0) text[at] = '.';
    // Cells begin 4 characters after "r06", so the bricks kept are in columns 0, 4, 8 and so on,
    // 100 of the 400. The ground has no gap, but that is only worth a warning and the read still
    // succeeds.
    EXPECT_TRUE(ReadLevelPack(text, &pack, &notes)) << NoteText("f", notes.at(0));
}

TEST(LevelFile, WarningsStillRead) {
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> edits;
        int line, column;
    } cases[] = {
        {"no gap", {{"FF..FFFF\n", "FFFFFFFF\n"}, {"FF..FFFF\n", "FFFFFFFF\n"}}, 6, 1},
        {"a tortoise in a block", {{"r13 ..........B......", "r13 ..........B.....2"}}, 16, 21},
    };
    for (const auto& c : cases) {
        LEVELPACK pack;
        std::vector<LEVELNOTE> notes;
        EXPECT_TRUE(ReadLevelPack(SmallPack(c.edits), &pack, &notes)) << c.what;
        // Exactly one note: the edit may not set off a second warning, and notes[0] must exist for
        // the lines below.
        ASSERT_EQ(notes.size(), 1u) << c.what;
        EXPECT_TRUE(notes[0].warning);
        EXPECT_EQ(notes[0].line, c.line) << c.what;
        EXPECT_EQ(notes[0].column, c.column) << c.what;
        // A find result of 0 means that the message starts with this text, so the word "warning"
        // has to follow the position directly.
        EXPECT_EQ(NoteText("f", notes[0])
                      .find("f:" + std::to_string(c.line) + ":" + std::to_string(c.column) +
                            ": warning: "),
                  0u);
    }
}

TEST(Sha256, StandardVectors) {
    // The hex digits are lower case and are compared as text. In a 64-byte block the padding takes
    // at least 1 byte and the length 8, so 55 bytes of input just fit. The million letters run the
    // hash over many blocks.
    const struct {
        std::string in;
        const char* hex;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        // 55 and 56 bytes: the length fits the last block, or takes one more.
        {std::string(55, 'x'), "d5e285683cd4efc02d021a5c62014694958901005d6f71e89e0989fac77e4072"},
        {std::string(56, 'x'), "04c26261370ee7541549d16dee320c723e3fd14671e66a099afe0a377c16888e"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sha256Hex(c.in), c.hex) << c.in.size() << " bytes";
}

}  // namespace
