/*
 * Turns the text of a level pack into maps the world can play, and gathers a note with line and
 * column for each problem. CPackReader takes the file line by line into drafts, one per level;
 * when a level ends, one that read without errors is checked for things that would not play. Only
 * a file with no error at all fills the pack, while warnings let it through. The built-in pack
 * goes through the same reader, once, at its first use.
 */
#include "world/levelpack.h"

#include <algorithm>
#include <cctype>

#include "objects/object.h"
#include "world/sha256.h"

namespace {

constexpr int GRID_ROWS = 12;  // r04 to r15
constexpr int FIRST_ROW = 4;
constexpr int ROW_PREFIX = 4;  // "rNN "
constexpr int MAX_TITLE = 60;
constexpr int MAX_TEXT = 200;
// The reader stops after this many errors: the rest are usually echoes.
constexpr int MAX_ERRORS = 20;
// Columns in which objects stay alive around the view: the removal margins
// and the columns built ahead of it, rounded up.
constexpr int ALIVE_COLUMNS = 26;
// The hero and its bullets.
constexpr int HERO_OBJECTS = 8;

// Digits stand for their own value and letters go on from 10, so 'C' is 12 and 'H' is 17. Other
// characters, '0' and lower case among them, give -1.
int CellCode(char c) {
    if (c == '.') return CELL_EMPTY;
    if (c >= '1' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'H') return c - 'A' + 10;
    return -1;
}

// The range test relies on the order of the cell codes: a code put between these two counts as
// solid.
bool Solid(int code) {
    return (code >= CELL_BRICK && code <= CELL_BRICK_COINS) || code == CELL_GROUND;
}

// Check counts these over the whole level, since they can leave the column they were placed in.
bool Walker(int code) {
    return code == CELL_FUNGUS_DEMON || code == CELL_TORTOISE_DEMON ||
           code == CELL_FLY_TORTOISE_DEMON || code == CELL_BEETLE_DEMON;
}

// Objects a cell may put into the world besides the one in its place:
// what a block gives out (ten coins, a brick's four pieces) and a winged
// tortoise's walker. They move, so they are counted over the whole level.
int MovingExtras(int code) {
    switch (code) {
        case CELL_BRICK: return 4;
        case CELL_QUESTION_COIN:
        case CELL_QUESTION_POWERUP: return 2;
        case CELL_BRICK_POWERUP:
        case CELL_BRICK_STAR: return 5;
        case CELL_QUESTION_COINS:
        case CELL_BRICK_COINS: return 11;
        case CELL_FLY_TORTOISE_DEMON: return 1;
        default: return 0;
    }
}

// A visible character is shown in quotes, the rest as a number: a tab gives "byte 0x09", a space
// "byte 0x20". The unsigned value keeps the index into digits from going negative.
std::string Printable(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 0x21 && u < 0x7F) return std::string("'") + c + "'";
    static const char digits[] = "0123456789ABCDEF";
    return std::string("byte 0x") + digits[u >> 4] + digits[u & 15];
}

// Free text: printable ASCII and the bytes of UTF-8 characters.
bool IsText(const std::string& s) {
    for (char c : s) {
        // Where char is signed, the bytes of UTF-8 characters are negative; without the cast they
        // would fall below 0x20 and be refused.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return false;
    }
    return true;
}

// One run of rows r04 to r15. A level is such blocks side by side, each starting at the column
// where the one before ended. The file line of each row is kept so that a note about a cell can
// point back into the text.
struct BLOCK {
    int firstColumn = 0;
    int width = 0;
    int lines[GRID_ROWS] = {};
};

// A level while it is read. Its cells lie column by column, LEVEL_ROWS to each, and the rows above
// r04 stay 0 because the file has no lines for them.
struct DRAFT {
    std::string title;
    // The "level" line, where notes about the level as a whole point.
    int line = 0;
    int startColumn = LEVEL_START_COLUMN, startRow = LEVEL_START_ROW;
    int startLine = 0;  // the "start" line, 0 when there is none
    // The row the next grid line must have; FIRST_ROW means no block is half read.
    int nextRow = FIRST_ROW;
    int errors = 0;
    // Set once a block would pass the widest level; the level's later rows are then dropped
    // without a note.
    bool tooWide = false;
    std::vector<BLOCK> blocks;
    std::vector<int32_t> cells;

    int Columns() const { return static_cast<int>(cells.size()) / LEVEL_ROWS; }
    int Cell(int c, int r) const { return cells[c * LEVEL_ROWS + r]; }
};

// Good for one file: the counts and drafts are not reset between reads.
class CPackReader {
public:
    CPackReader(LEVELPACK* pack, std::vector<LEVELNOTE>* notes) : pack(pack), notes(notes) {}

    bool Read(const std::string& bytes) {
        if (static_cast<int64_t>(bytes.size()) > PACK_MAX_BYTES) {
            Error(1, 1, "the file is larger than " + std::to_string(PACK_MAX_BYTES) + " bytes");
            return false;
        }
        size_t at = 0;
        int lineNo = 0;
        while (at < bytes.size() && errors < MAX_ERRORS) {
            size_t end = bytes.find('\n', at);
            if (end == std::string::npos) end = bytes.size();
            std::string text = bytes.substr(at, end - at);
            if (!text.empty() && text.back() == '\r') text.pop_back();
            // Steps over the newline. A file that ends in one gets no extra empty line, and a last
            // line without one is still read.
            at = end + 1;
            Line(++lineNo, text);
        }
        if (lineNo == 0) Error(1, 1, "the file is empty; it starts with \"tavrona-levels 1\"");
        // After too many errors the file was left half read, so notes about missing things could
        // be wrong.
        if (errors < MAX_ERRORS) {
            EndLevel();
            if (lineNo > 0 && levels.empty() && headerDone)
                Error(lineNo, 1, "the pack has no level");
            const int firstLevel = levels.empty() ? 1 : levels[0].line;
            for (const auto& field :
                 {std::make_pair("pack", &pack->name), std::make_pair("author", &pack->author),
                  std::make_pair("licence", &pack->licence)})
                if (headerDone && field.second->empty())
                    Error(firstLevel, 1,
                          std::string("the pack has no \"") + field.first + "\" line");
        }
        if (errors > 0) {
            *pack = LEVELPACK();
            return false;
        }
        for (const DRAFT& d : levels) {
            pack->titles.push_back(d.title);
            pack->cells.insert(pack->cells.end(), d.cells.begin(), d.cells.end());
        }
        // The maps point into pack->cells, so they are made only when all the cells are in:
        // growing the vector could move it and leave earlier pointers dangling.
        size_t offset = 0;
        for (const DRAFT& d : levels) {
            pack->maps.push_back({d.startColumn, d.startRow, d.Columns(), &pack->cells[offset]});
            offset += d.cells.size();
        }
        // Taken over the raw bytes, so the same levels with other line ends or comments give
        // another hash.
        pack->sha256 = Sha256Hex(bytes);
        return true;
    }

private:
    LEVELPACK* pack;
    std::vector<LEVELNOTE>* notes;
    int errors = 0;
    bool headerDone = false;  // the first line was read
    std::vector<DRAFT> levels;
    // The level being read, or null between levels. It points into `levels`, whose elements may
    // move as it grows, so NewLevel takes it anew after each addition.
    DRAFT* level = nullptr;

    // Also counts against the open level, which keeps EndLevel from checking a level that did not
    // read well. Warn counts nothing.
    void Error(int line, int column, const std::string& reason) {
        notes->push_back({line, column, false, reason});
        ++errors;
        if (level != nullptr) ++level->errors;
    }
    void Warn(int line, int column, const std::string& reason) {
        notes->push_back({line, column, true, reason});
    }

    void Line(int n, const std::string& text) {
        if (n == 1) {
            Header(text);
            return;
        }
        // Without a good first line the rest is passed over, so a file of another kind gets one
        // note and not twenty.
        if (!headerDone) return;
        // Spaces may stand before a '#', but not before a keyword: in " level A" the first word is
        // empty, so the line is unknown.
        const size_t first = text.find_first_not_of(' ');
        if (first == std::string::npos || text[first] == '#') return;
        const size_t space = text.find(' ');
        const std::string word = text.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : text.substr(space + 1);
        if (word.size() == 3 && word[0] == 'r' && isdigit(static_cast<unsigned char>(word[1])) &&
            isdigit(static_cast<unsigned char>(word[2]))) {
            // Any two digits come this far; GridLine refuses a row that is not the next one. It
            // gets the whole line, so that its columns count from the line's start.
            GridLine(n, (word[1] - '0') * 10 + (word[2] - '0'), text);
            return;
        }
        if (word == "pack" || word == "author" || word == "licence") {
            PackField(n, word, rest);
        } else if (word == "level") {
            NewLevel(n, rest);
        } else if (word == "start") {
            Start(n, rest);
        } else {
            Error(n, 1,
                  "unknown line \"" + word.substr(0, 20) +
                      "\" (known: pack, author, licence, level, start, r04 to r15, # comments)");
        }
    }

    void Header(const std::string& text) {
        const std::string magic = "tavrona-levels ";
        if (text == magic + "1") {
            headerDone = true;
        } else if (text.compare(0, magic.size(), magic) == 0 && text.size() > magic.size() &&
                   text.find_first_not_of("0123456789", magic.size()) == std::string::npos) {
            // The magic is 15 characters long, so the note points at column 16, where the number
            // starts.
            Error(1, static_cast<int>(magic.size()) + 1,
                  "level file format " + text.substr(magic.size(), 10) +
                      " is newer than this game reads (format 1)");
        } else {
            Error(1, 1, "expected \"tavrona-levels 1\" as the first line");
        }
    }

    void PackField(int n, const std::string& word, const std::string& value) {
        if (!levels.empty()) {
            Error(n, 1, "\"" + word + "\" belongs before the first level");
            return;
        }
        std::string* field = word == "pack"     ? &pack->name
                             : word == "author" ? &pack->author
                                                : &pack->licence;
        // Empty values are refused below, so a field with text in it means its line was already
        // read.
        if (!field->empty()) {
            Error(n, 1, "a second \"" + word + "\" line");
            return;
        }
        // The value's column, counted from 1: "pack" has 4 letters and a space after them, so its
        // value starts at 6.
        const int at = static_cast<int>(word.size()) + 2;
        if (word == "pack") {
            if (!IsPackName(value)) {
                Error(n, at,
                      "a pack's name is 1 to " + std::to_string(PACK_MAX_NAME) +
                          " letters, digits, '-', '_' or '.' (not first)");
                return;
            }
        } else if (value.empty() || value.size() > MAX_TEXT || !IsText(value)) {
            Error(n, at,
                  "\"" + word + "\" takes text of 1 to " + std::to_string(MAX_TEXT) +
                      " printable characters");
            return;
        }
        *field = value;
    }

    void NewLevel(int n, const std::string& title) {
        // Closes the level before this one, and leaves `level` null for the checks that follow.
        EndLevel();
        if (static_cast<int>(levels.size()) == PACK_MAX_LEVELS) {
            Error(n, 1, "a pack holds at most " + std::to_string(PACK_MAX_LEVELS) + " levels");
            return;
        }
        if (title.empty() || title.size() > MAX_TITLE || !IsText(title)) {
            // Noted while `level` is null, so it does not count against the new level, whose grid
            // is still checked.
            Error(n, 7,
                  "a level's name is 1 to " + std::to_string(MAX_TITLE) + " printable characters");
        }
        levels.emplace_back();
        level = &levels.back();
        level->title = title;
        level->line = n;
    }

    void Start(int n, const std::string& rest) {
        if (level == nullptr) {
            Error(n, 1, "\"start\" belongs inside a level");
            return;
        }
        if (level->startLine != 0) {
            Error(n, 1, "a second \"start\" line");
            return;
        }
        if (!level->blocks.empty()) {
            Error(n, 1, "\"start\" goes before the level's grid");
            return;
        }
        int c = -1, r = -1;
        const size_t space = rest.find(' ');
        auto number = [](const std::string& s, int max, int* v) {
            // At most four digits, so std::stoi cannot overflow and throw.
            if (s.empty() || s.size() > 4 || s.find_first_not_of("0123456789") != std::string::npos)
                return false;
            *v = std::stoi(s);
            return *v <= max;
        };
        // The grid comes after this line and the width is not known yet, so the column must fit
        // the narrowest level allowed.
        const int maxColumn = LEVEL_MIN_COLUMNS - 2;
        // The second number is all that follows the first space, so a third one, as in "start 3 10
        // 5", is refused for the space in "10 5".
        if (space == std::string::npos || !number(rest.substr(0, space), maxColumn, &c) ||
            !number(rest.substr(space + 1), LEVEL_ROWS - 3, &r)) {
            Error(n, 7,
                  "expected \"start COLUMN ROW\", COLUMN 0 to " + std::to_string(maxColumn) +
                      ", ROW 0 to " + std::to_string(LEVEL_ROWS - 3));
            return;
        }
        level->startColumn = c;
        level->startRow = r;
        level->startLine = n;
    }

    void GridLine(int n, int row, const std::string& text) {
        if (level == nullptr) {
            Error(n, 1, "a grid row belongs inside a level (a \"level NAME\" line first)");
            return;
        }
        if (level->tooWide) return;
        if (row != level->nextRow) {
            Error(n, 2,
                  "expected r" + std::to_string(level->nextRow / 10) +
                      std::to_string(level->nextRow % 10) +
                      " here: a block is the rows r04 to r15 in order");
            return;
        }
        // The length is tested first, because a bare "r04" has no text[3].
        if (text.size() < ROW_PREFIX || text[3] != ' ') {
            Error(n, 4, "expected one space, then the row's cells");
            return;
        }
        const int width = static_cast<int>(text.size()) - ROW_PREFIX;
        // The first row opens a block and sets its width: "r04 ..12" is 8 characters, so 4
        // columns.
        if (row == FIRST_ROW) {
            const int columns = level->Columns();
            if (columns + width > LEVEL_MAX_COLUMNS) {
                // Points at the first cell that does not fit: with room for 3 more columns that is
                // 4 + 1 + 3 = 8.
                Error(n, ROW_PREFIX + 1 + (LEVEL_MAX_COLUMNS - columns),
                      "the level is wider than " + std::to_string(LEVEL_MAX_COLUMNS) + " columns");
                level->tooWide = true;
                return;
            }
            if (width == 0) {
                Error(n, ROW_PREFIX + 1, "a block has at least one column");
                return;
            }
            BLOCK b;
            b.firstColumn = columns;
            b.width = width;
            level->blocks.push_back(b);
            level->cells.resize(level->cells.size() + static_cast<size_t>(width) * LEVEL_ROWS);
        }
        // There is a block here: r04 has just added one, and another row is expected only after an
        // r04 was taken.
        BLOCK& b = level->blocks.back();
        b.lines[row - FIRST_ROW] = n;
        // After r15 the next row is r04 again, which starts a new block to the right.
        level->nextRow = row == FIRST_ROW + GRID_ROWS - 1 ? FIRST_ROW : row + 1;
        if (width != b.width) {
            // Points at the first cell missing or too many: for 6 cells in a block of 4, column 4
            // + 1 + 4 = 9. The row still counts as read, and the cells both widths share are read
            // below.
            Error(n, ROW_PREFIX + 1 + std::min(width, b.width),
                  "this row has " + std::to_string(width) + " cells, its block's r04 has " +
                      std::to_string(b.width));
        }
        for (int i = 0; i < std::min(width, b.width); ++i) {
            const int code = CellCode(text[ROW_PREFIX + i]);
            if (code < 0) {
                Error(n, ROW_PREFIX + 1 + i,
                      "unknown cell " + Printable(text[ROW_PREFIX + i]) +
                          " (cells are '.', 1 to 9 and A to H)");
                // Goes on with the row, so that one pass notes each bad cell in it.
                continue;
            }
            level->cells[(b.firstColumn + i) * LEVEL_ROWS + row] = code;
        }
    }

    // The file position of a cell of the level being ended.
    void CellError(const DRAFT& d, int c, int r, bool warning, const std::string& reason) {
        // In a block that starts at column 20, the cell at column 23 and row 6 is on line
        // lines[2], at text column 4 + 1 + 23 - 20 = 8. r must be FIRST_ROW or more.
        for (const BLOCK& b : d.blocks) {
            if (c < b.firstColumn || c >= b.firstColumn + b.width) continue;
            const int line = b.lines[r - FIRST_ROW], column = ROW_PREFIX + 1 + c - b.firstColumn;
            if (warning) {
                Warn(line, column, reason);
            } else {
                Error(line, column, reason);
            }
            return;
        }
    }

    void EndLevel() {
        if (level == nullptr) return;
        DRAFT& d = *level;
        // A next row other than r04 means a block was begun, so blocks.back() exists. If r09 is
        // due, lines[4] is the line of r08, the last one read.
        if (d.nextRow != FIRST_ROW && !d.tooWide) {
            const int row = d.nextRow;
            Error(d.blocks.back().lines[row - FIRST_ROW - 1], 1,
                  "the block stops here: its rows r" + std::to_string(row / 10) +
                      std::to_string(row % 10) + " to r15 are missing");
        }
        if (d.errors == 0) Check(d);
        level = nullptr;
    }

    // What reads but would not play: only for a level without errors so far.
    void Check(const DRAFT& d) {
        const int columns = d.Columns();
        // Returning here keeps the start column below inside the cells, since Start allows none
        // beyond the narrowest level.
        if (columns < LEVEL_MIN_COLUMNS) {
            Error(d.line, 1,
                  "the level is " + std::to_string(columns) + " columns wide; a level has " +
                      std::to_string(LEVEL_MIN_COLUMNS) + " to " +
                      std::to_string(LEVEL_MAX_COLUMNS));
            return;
        }
        bool gap = false;
        int moving = 0;
        for (int c = 0; c < columns; ++c) {
            if (d.Cell(c, LEVEL_ROWS - 2) == CELL_EMPTY) gap = true;
            for (int r = FIRST_ROW; r < LEVEL_ROWS; ++r) {
                const int code = d.Cell(c, r);
                // A winged tortoise counts 2, itself and its walker. A plain brick counts its 4
                // pieces here and itself among the placed objects below.
                moving += MovingExtras(code) + (Walker(code) ? 1 : 0);
                if (code == CELL_PIPE_BODY || code == CELL_PIPE_TOP) {
                    if (c + 1 >= columns || d.Cell(c + 1, r) != CELL_EMPTY)
                        CellError(d, c, r, false,
                                  "a pipe is two columns wide: the cell to its right must be '.'");
                } else if (code == CELL_CLIP_DEMON) {
                    if (r + 2 >= LEVEL_ROWS || d.Cell(c, r + 2) != CELL_PIPE_TOP)
                        CellError(d, c, r, false,
                                  "a plant (E) stands two rows above a pipe top (4), in the "
                                  "pipe's left column");
                } else if ((code == CELL_TORTOISE_DEMON || code == CELL_FLY_TORTOISE_DEMON) &&
                           r + 1 < LEVEL_ROWS && Solid(d.Cell(c, r + 1))) {
                    CellError(d, c, r, true,
                              "a tortoise is 24 pixels tall, 8 low in its cell: it stands inside "
                              "the block below");
                }
            }
        }
        bool ground = false;
        // Any solid cell further down the start column will do; it need not be right under the
        // hero.
        for (int r = d.startRow + 1; r < LEVEL_ROWS; ++r)
            if (Solid(d.Cell(d.startColumn, r))) ground = true;
        if (!ground)
            Error(d.startLine != 0 ? d.startLine : d.line, 1,
                  "nothing solid under the start (column " + std::to_string(d.startColumn) +
                      ", below row " + std::to_string(d.startRow) + "): the hero would fall");
        // Objects that stay in place live only near the view; the ones that
        // move might all be alive at once.
        int placed = 0, most = 0;
        std::vector<int> inColumn(columns, 0);
        for (int c = 0; c < columns; ++c) {
            for (int r = FIRST_ROW; r < LEVEL_ROWS; ++r)
                if (d.Cell(c, r) != CELL_EMPTY && !Walker(d.Cell(c, r))) ++inColumn[c];
            placed += inColumn[c];
            // A sliding window of 26 columns: at c = 26 column 0 drops out and columns 1 to 26 are
            // counted. `most` keeps the fullest window.
            if (c >= ALIVE_COLUMNS) placed -= inColumn[c - ALIVE_COLUMNS];
            most = std::max(most, placed);
        }
        // An upper bound rather than a forecast: 100 placed in the fullest window and 30 moving
        // give 100 + 30 + 8 = 138.
        const int bound = most + moving + HERO_OBJECTS;
        if (bound > OBJECT_SLOT_COUNT)
            Error(d.line, 1,
                  "up to " + std::to_string(bound) + " objects could be alive at once, more " +
                      "than the " + std::to_string(OBJECT_SLOT_COUNT) +
                      " the world holds: fewer blocks or enemies");
        if (!gap) Warn(d.line, 1, "the level has no gap in the ground");
    }
};

}  // namespace

char CellChar(int code) {
    // Without this, -1 would match the first character CellCode does not know, '!'.
    if (code < 0) return '\0';  // CellCode's "no cell"
    // Searches with CellCode itself, so the two directions cannot disagree: 12 gives 'C'.
    for (int c = 0x21; c < 0x7F; ++c)
        if (CellCode(static_cast<char>(c)) == code) return static_cast<char>(c);
    return '\0';
}

// No slash or space gets through, and no leading dot, so ".." is not a name.
bool IsPackName(const std::string& name) {
    if (name.empty() || name.size() > PACK_MAX_NAME || name[0] == '.') return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_' || c == '.'))
            return false;
    return true;
}

// The pack is emptied first, so it stays blank when the read fails. Notes are added to those
// already in the vector.
bool ReadLevelPack(const std::string& bytes, LEVELPACK* pack, std::vector<LEVELNOTE>* notes) {
    *pack = LEVELPACK();
    return CPackReader(pack, notes).Read(bytes);
}

std::string NoteText(const std::string& file, const LEVELNOTE& note) {
    return file + ":" + std::to_string(note.line) + ":" + std::to_string(note.column) + ": " +
           (note.warning ? "warning: " : "") + note.reason;
}

namespace {

const unsigned char BUILT_IN_BYTES[] = {
#include "builtin_pack.inc"
};

}  // namespace

const std::string& BuiltInPackText() {
    // The length is passed, so the text need not end in a zero byte.
    static const std::string text(reinterpret_cast<const char*>(BUILT_IN_BYTES),
                                  sizeof BUILT_IN_BYTES);
    return text;
}

const LEVELPACK& BuiltInPack() {
    // Read on the first call and kept until the program ends, so a CGame may hold its address.
    static const LEVELPACK pack = [] {
        LEVELPACK p;
        std::vector<LEVELNOTE> notes;
        // The build checks the file (a test reads it too); a failure here
        // would leave the game with no level, which no build ships.
        ReadLevelPack(BuiltInPackText(), &p, &notes);
        return p;
    }();
    return pack;
}

// Goes by content: a pack read from a file with the same bytes counts as built in.
bool IsBuiltInPack(const LEVELPACK& pack) {
    return pack.sha256 == BuiltInPack().sha256;
}
