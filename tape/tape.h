// Tapes: text files of key states, one instruction per line, "COUNT KEYS",
// KEYS being "-" or letters of U D L R W Q E. Blank lines and # comments are
// ignored. A tape whose first line is "#! tavrona-tape 1" (format 1) also
// carries the game's version, state checkpoints and an end line on "#!"
// lines; format 2 adds the level pack it was played on and, for a tape
// made with rewinds, their count. docs/tapes.md has the grammar.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

class CGame;
struct LEVELPACK;

// A line's COUNT, and a tape's ticks in all, beyond this is surely a typo.
constexpr int64_t TAPE_MAX_TICKS = 100000000;
// Longer lines are refused rather than read without end.
constexpr int TAPE_MAX_LINE = 4096;
// A whole tape's bytes and steps. A recording writes about 150 KB and a few
// thousand steps an hour (one step per key change, one per second's flush),
// so these are over a hundred hours of play, while the tape read into
// memory stays within some tens of megabytes whatever the input.
constexpr int64_t TAPE_MAX_BYTES = 16 * 1024 * 1024;
constexpr int64_t TAPE_MAX_STEPS = 1000000;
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
    int version = 0;   // 0: no "#! tavrona-tape" header, else its format
    std::string game;  // "#! game VERSION", empty when absent
    // "#! levels NAME sha256=H": the pack it was played on; both empty for
    // the built-in pack.
    std::string levels, levelsSha256;
    // "#! assisted rerecords=N": made with rewinds, N of them.
    bool assisted = false;
    int64_t rerecords = 0;
    std::vector<TAPESTEP> steps;
    std::vector<TAPECHECK> checks;
    bool hasEnd = false;
    TAPEEND end;
    int64_t ticks = 0;  // the steps' ticks in all
};

// Every line's text without its line end, kept in one string: a tape of
// many short lines costs four bytes a line more than its own bytes.
class CTapeText {
public:
    size_t Lines() const { return ends.size(); }
    std::string Line(size_t i) const {
        const size_t start = i == 0 ? 0 : ends[i - 1];
        return bytes.substr(start, ends[i] - start);
    }
    void Add(const std::string& line) {
        bytes += line;
        ends.push_back(static_cast<uint32_t>(bytes.size()));
    }

private:
    std::string bytes;
    std::vector<uint32_t> ends;  // within TAPE_MAX_BYTES, so 32 bits do
};

// Reads a whole tape. On a malformed line returns false with `error` set to
// "NAME:LINE: reason", as editors read it. Open files in binary mode: CR LF
// is read like LF, and every other byte is kept as it is.
bool ReadTape(std::istream& in, TAPE* tape, std::string* error, const std::string& name = "tape");
// The same, also keeping every line's text in *lines.
bool ReadTapeText(std::istream& in, TAPE* tape, CTapeText* lines, std::string* error,
                  const std::string& name = "tape");
// The same from a tape's whole text in memory, which takes no stream (the
// browser module leaves streams out).
bool ReadTape(const std::string& text, TAPE* tape, std::string* error,
              const std::string& name = "tape");
bool ReadTapeText(const std::string& text, TAPE* tape, CTapeText* lines, std::string* error,
                  const std::string& name = "tape");
// Opens PATH (binary) and reads it; "-" reads standard input, named "stdin"
// in messages. Errors: "cannot read tape PATH: strerror" or "PATH:LINE: reason".
bool ReadTapeFile(const std::string& path, TAPE* tape, CTapeText* lines, std::string* error);
// What ReadTapeFile names PATH in its messages.
std::string TapeName(const std::string& path);
// The blanks between a line's words.
bool IsTapeBlank(char c);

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
// The newest tape format this reader reads.
constexpr int TAPE_NEWEST_FORMAT = 2;
// A tape's first lines: "#! tavrona-tape 1" and "#! game VERSION" for the
// built-in pack (or none given); format 2, with "#! levels NAME sha256=H",
// for another pack, and with "#! assisted rerecords=N" when `rerecords` is
// not negative.
std::string TapeHeader(const LEVELPACK* pack = nullptr, int64_t rerecords = -1);
// The header for a new tape of the same pack and rewinds as `tape`.
std::string TapeHeaderLike(const TAPE& tape);
// Whether the tape was made on `pack`; if not, `why` names both packs.
bool TapeFitsPack(const TAPE& tape, const LEVELPACK& pack, std::string* why);
// "#! at tick=N state=H" and "#! end ... state=H" for the game as it is now.
std::string CheckLine(const CGame& game, int64_t ticks);
std::string TapeEndLine(const CGame& game, int64_t ticks);
