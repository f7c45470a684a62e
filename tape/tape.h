// Tapes: text files of key states, one instruction per line, "COUNT KEYS",
// KEYS being "-" or letters of U D L R W Q E. Blank lines and # comments are
// ignored. A tape whose first line is "#! tavrona-tape 1" (format 1) also
// carries the game's version, state checkpoints and an end line on "#!"
// lines; docs/tapes.md has the grammar.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

class CGame;

// A line's COUNT, and a tape's ticks in all, beyond this is surely a typo.
constexpr int64_t TAPE_MAX_TICKS = 100000000;
// Longer lines are refused rather than read without end.
constexpr int TAPE_MAX_LINE = 4096;
// Ticks between two checkpoints in recorded and stamped tapes.
constexpr int64_t TAPE_CHECK_EVERY = 100;

struct TAPESTEP {
    int64_t line;   // 1-based line in the tape
    int keys;       // key mask
    int64_t count;  // ticks to run after the keys are sent
};

// "#! at tick=N state=H": the world's checksum right after tick N.
struct TAPECHECK {
    int64_t line;
    int64_t tick;
    uint64_t state;
};

// "#! end ticks=N level=L hero=... state=H": the last line of a whole session.
struct TAPEEND {
    int64_t line = 0;
    int64_t ticks = 0;
    int level = 0;
    std::string hero;
    uint64_t state = 0;
};

struct TAPE {
    int version = 0;   // 0: no "#! tavrona-tape" header, 1: format 1
    std::string game;  // "#! game VERSION", empty when absent
    std::vector<TAPESTEP> steps;
    std::vector<TAPECHECK> checks;
    bool hasEnd = false;
    TAPEEND end;
    int64_t ticks = 0;  // the steps' ticks in all
};

// Reads a whole tape. On a malformed line returns false with `error` set to
// "tape:LINE: reason"; a read error gives "read error: REASON" without the
// line. Open files in binary mode: CR LF is read like LF.
bool ReadTape(std::istream& in, TAPE* tape, std::string* error);
// The same, also keeping every line's text (without its line end) in *lines.
bool ReadTapeLines(std::istream& in, TAPE* tape, std::vector<std::string>* lines,
                   std::string* error);
// Opens PATH (binary) and reads it; "-" reads standard input. Errors:
// "cannot read tape PATH: strerror" or the reader's "tape:LINE: reason".
bool ReadTapeFile(const std::string& path, TAPE* tape, std::vector<std::string>* lines,
                  std::string* error);

// The mask for a KEYS word, or -1 when it is not one.
int ParseKeys(const std::string& word, std::string* reason);
// The KEYS word for a mask, letters in the order U D L R W Q E.
std::string KeysWord(int mask);
// A whole number of digits only (no sign, no blanks) up to max.
bool ParseWhole(const std::string& word, int64_t max, int64_t* value);
// A word from outside for a message: in double quotes, at most 40 bytes of
// it, control and non-ASCII bytes as \xHH.
std::string QuoteWord(const std::string& word);

// The hero as the trace shows it: "X,Y,VX,VY,FORM,STATE", or "none".
std::string HeroText(const CGame& game);
// "end ticks=N level=L hero=...": the trace's last line.
std::string EndLine(const CGame& game, int64_t ticks);
// "#! tavrona-tape 1\n#! game VERSION\n": the first two lines of a format-1 tape.
std::string TapeHeader();
// "#! at tick=N state=H" and "#! end ... state=H" for the game as it is now.
std::string CheckLine(const CGame& game, int64_t ticks);
std::string TapeEndLine(const CGame& game, int64_t ticks);
