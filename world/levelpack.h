// Level packs: the .tvl text (docs/levels.md has its grammar) read into
// level maps, with every error and oddity named by line and column. The
// built-in levels are such a file too, built into the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "world/levels.h"

// A level is at least as wide as the view and at most this wide.
constexpr int LEVEL_MIN_COLUMNS = 18;
constexpr int LEVEL_MAX_COLUMNS = 4000;
constexpr int PACK_MAX_LEVELS = 100;
constexpr int64_t PACK_MAX_BYTES = 4 * 1024 * 1024;
// A pack's name is also its file's name in the levels folder and a word on a
// tape's line: letters, digits, "-", "_" and "." (not first), at most this long.
constexpr int PACK_MAX_NAME = 40;
// Where a level's hero starts when the level does not say.
constexpr int LEVEL_START_COLUMN = 4;
constexpr int LEVEL_START_ROW = 0;

struct LEVELPACK {
    std::string name, author, licence;
    std::string sha256;               // of the file's bytes, 64 hex digits
    std::vector<std::string> titles;  // each level's name, in playing order
    std::vector<LEVELMAP> maps;       // in playing order; their cells point into `cells`
    std::vector<int32_t> cells;

    LEVELPACK() = default;
    // The maps point into `cells`: a move keeps them right, a copy would not.
    LEVELPACK(const LEVELPACK&) = delete;
    LEVELPACK& operator=(const LEVELPACK&) = delete;
    LEVELPACK(LEVELPACK&&) = default;
    LEVELPACK& operator=(LEVELPACK&&) = default;
};

// One thing the reader says about a file: an error, or a warning for what
// plays but is probably not meant.
struct LEVELNOTE {
    int line;    // 1-based
    int column;  // 1-based, in bytes
    bool warning;
    std::string reason;
};

// Reads and checks a whole pack. False when there is an error, and then
// `pack` holds nothing to play. Notes come in the file's order.
bool ReadLevelPack(const std::string& bytes, LEVELPACK* pack, std::vector<LEVELNOTE>* notes);
// "FILE:LINE:COL: reason", or "FILE:LINE:COL: warning: reason".
std::string NoteText(const std::string& file, const LEVELNOTE& note);
// The character a row writes for cell `code`, or '\0' for no cell code.
char CellChar(int code);
// Whether `name` may name a pack.
bool IsPackName(const std::string& name);

// The levels the game comes with, read once from the text built into it.
const LEVELPACK& BuiltInPack();
// The built-in pack's file, as built in.
const std::string& BuiltInPackText();
bool IsBuiltInPack(const LEVELPACK& pack);
