/*
 * Turns tape text into a TAPE and writes the lines that tapes are made of. Bytes come from a
 * stream or a string one at a time, a reader cuts them into bounded lines, and a parser checks
 * each line against what the TAPE already holds, so the order of the lines matters. The first bad
 * line ends the read with a message naming it, and the TAPE then keeps what came before it. The
 * writing half builds header, checkpoint and end lines from the live game, in the shape the parser
 * takes back.
 */
#include "tape/tape.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include "core/keys.h"
#include "objects/bimlo.h"
#include "world/checksum.h"
#include "world/game.h"
#include "world/levelpack.h"

namespace {

// Counts the word's bytes before escaping. One byte can become four characters, so a quoted word
// may reach 165: 160, two quotes and three dots.
constexpr size_t QUOTE_MAX = 40;

// Runs of blanks count as one separator and no empty word is ever stored, so callers test the
// number of words and never look for empty ones.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsTapeBlank(text[i]))
            ++i;
        const size_t start = i;
        while (i < text.size() && !IsTapeBlank(text[i]))
            ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// Takes an unsigned char so that a byte above 0x7F still gives table indexes 0 to 15. The byte
// 0x1B becomes \x1b; quotes and backslashes are escaped too, so the quoted text cannot be misread.
std::string Escaped(unsigned char c) {
    static const char hex[] = "0123456789abcdef";
    if (c == '\\') return "\\\\";
    if (c == '"') return "\\\"";
    if (c >= 0x20 && c < 0x7F) return std::string(1, static_cast<char>(c));
    return std::string("\\x") + hex[c >> 4] + hex[c & 0xF];
}

// An empty word is refused here, otherwise ParseWhole would read it as 0.
bool AllDigits(const std::string& word) {
    if (word.empty()) return false;
    for (char c : word)
        if (c < '0' || c > '9') return false;
    return true;
}

// Exactly 16 lower-case digits, four bits each, fill the 64 bits with no overflow. On failure
// *value is left alone.
bool ParseHex(const std::string& word, uint64_t* value) {
    if (word.size() != 16) return false;
    uint64_t v = 0;
    for (char c : word) {
        int d;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else {
            return false;
        }
        v = (v << 4) | static_cast<uint64_t>(d);
    }
    *value = v;
    return true;
}

// "NAME=VALUE" with the expected name: the value, or false.
bool Field(const std::string& word, const char* name, std::string* value) {
    const size_t n = std::strlen(name);
    // The size test comes first: it keeps word[n] in range and refuses an empty value. With
    // "tick=30" n is 4, word[4] is '=' and the value starts at 5.
    if (word.size() <= n + 1 || word.compare(0, n, name) != 0 || word[n] != '=') return false;
    *value = word.substr(n + 1);
    return true;
}

// Checks the form alone; the number is never converted, so ten digits that exceed 32 bits still
// pass.
bool IsInteger(const std::string& s) {
    // A lone "-" keeps i at 0 and then fails the digit test below.
    size_t i = s.size() > 1 && s[0] == '-' ? 1 : 0;
    if (i == s.size() || s.size() - i > 10) return false;
    for (; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Accepts what HeroText writes: "none" or six integers with commas between them.
bool IsHero(const std::string& s) {
    if (s == "none") return true;
    int parts = 0;
    size_t start = 0;
    for (;;) {
        const size_t comma = s.find(',', start);
        // After a trailing comma the last part is empty, which IsInteger refuses, so "1,2,3,4,5,"
        // fails although it has six parts.
        const std::string part =
            s.substr(start, comma == std::string::npos ? comma : comma - start);
        if (!IsInteger(part)) return false;
        ++parts;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts == 6;
}

// Where the line reader takes its bytes: a stream (a file, standard input),
// or text already in memory, which needs no stream at all. Get gives 1 and a
// byte, 0 at the end, or -1 on a read error with its errno.
class CStreamBytes {
public:
    explicit CStreamBytes(std::istream& in) : in(in) {}
    int Get(char* c, int* readErrno) {
        // Cleared before each read, so that an errno left by some earlier call is not reported as
        // this read's failure.
        errno = 0;
        if (in.get(*c)) return 1;
        // The end of the input sets the stream's fail and eof bits but not bad, which is how an
        // ordinary end is told from a read error.
        if (!in.bad()) return 0;
        *readErrno = errno != 0 ? errno : EIO;
        return -1;
    }

private:
    std::istream& in;
};

// Keeps a reference to the text, so the string must outlive the reader. It has no failing case and
// leaves readErrno untouched.
class CTextBytes {
public:
    explicit CTextBytes(const std::string& text) : text(text) {}
    int Get(char* c, int*) {
        if (at == text.size()) return 0;
        *c = text[at++];
        return 1;
    }

private:
    const std::string& text;
    size_t at = 0;
};

// Reads the lines of a tape one by one, each at most TAPE_MAX_LINE bytes
// without its line end; LF ends a line, a CR right before it is dropped.
template <class BYTES>
class CLineReader {
public:
    explicit CLineReader(BYTES& in) : in(in) {}
    enum { LINE, END, TOO_LONG, TOO_BIG, FAILED };
    int readErrno = 0;
    int64_t bytes = 0;  // read so far, line ends included
    // Any result but LINE ends the reading: after TOO_LONG the rest of the long line is still
    // unread, so another call would start in its middle.
    int Next(std::string* text) {
        text->clear();
        bool any = false;
        char c;
        for (;;) {
            const int got = in.Get(&c, &readErrno);
            if (got < 0) return FAILED;
            if (got == 0) break;
            any = true;
            // Counted before the line end is looked at, so LF and dropped CR bytes use up the
            // limit too.
            if (++bytes > TAPE_MAX_BYTES) return TOO_BIG;
            if (c == '\n') break;
            // The buffer may hold one byte over the limit, because it could be the CR of a CR LF.
            // 4096 bytes and a CR pass and are trimmed below; 4097 other bytes are refused after
            // the loop.
            if (text->size() == static_cast<size_t>(TAPE_MAX_LINE) + 1) return TOO_LONG;
            text->push_back(static_cast<char>(c));
        }
        if (!text->empty() && text->back() == '\r') text->pop_back();
        if (text->size() > static_cast<size_t>(TAPE_MAX_LINE)) return TOO_LONG;
        // An empty line has read its LF and is a LINE; END means not one byte was left. A last
        // line without LF still counts as a line.
        return any ? LINE : END;
    }

private:
    BYTES& in;
};

// Its memory of earlier lines is the TAPE being filled: version, running ticks, last checkpoint
// and hasEnd decide what the next line may be. The name is held by reference and must outlive the
// parser.
class CTapeParser {
public:
    CTapeParser(TAPE* tape, std::string* error, const std::string& name)
        : tape(tape), error(error), name(name) {}

    // Tries the header first, then "#!" lines, then comments and blanks, and takes what is left as
    // a step. Returns false once Fail has set the message.
    bool Line(int64_t lineNo, const std::string& text) {
        line = lineNo;
        const size_t first = text.find_first_not_of(" \t");
        // The "#!" must be the line's first two bytes. With a blank before it the line is an
        // ordinary comment, even in a tape with a header.
        const bool structured = text.compare(0, 2, "#!") == 0;
        if (lineNo == 1 && structured) {
            const std::vector<std::string> w = Words(text.substr(2));
            if (!w.empty() && w[0] == "tavrona-tape") return Header(w);
        }
        if (structured) {
            // Trailing # comments are not cut from "#!" lines, so extra words there count as words
            // and break the size tests.
            const std::vector<std::string> w = Words(text.substr(2));
            if (!w.empty() && w[0] == "tavrona-tape")
                return Fail("\"#! tavrona-tape\" must be the first line");
            // Without the header "#!" lines are comments, as they always were.
            if (tape->version >= 1) return Structured(w);
        }
        if (first == std::string::npos || text[first] == '#') return true;
        std::string body = text;
        // A comment may follow a step: "30 RQ # run" leaves the words 30 and RQ.
        const size_t hash = body.find('#');
        if (hash != std::string::npos) body.erase(hash);
        const std::vector<std::string> w = Words(body);
        // The test for a first character above skips spaces and tabs only, so a line of other
        // blanks, such as form feeds, is found empty here.
        if (w.empty()) return true;
        return Step(w);
    }

    bool Fail(const std::string& reason) {
        *error = name + ":" + std::to_string(line) + ": " + reason;
        return false;
    }

private:
    TAPE* tape;
    std::string* error;
    const std::string& name;
    int64_t line = 0;

    bool Header(const std::vector<std::string>& w) {
        int64_t version = 0;
        // The parse limit is far above the known formats, so that format 3 gets the message about
        // unknown formats and not the one about syntax.
        if (w.size() != 2 || !ParseWhole(w[1], 1000000, &version))
            return Fail("expected \"#! tavrona-tape 1\"");
        if (version < 1 || version > TAPE_NEWEST_FORMAT)
            return Fail("tape format " + std::to_string(version) +
                        " is not known here (this reader reads formats 1 to " +
                        std::to_string(TAPE_NEWEST_FORMAT) + ")");
        tape->version = static_cast<int>(version);
        return true;
    }

    // The TAPE is changed after the last test has passed, so a refused step leaves no trace in it.
    // A COUNT of 0 is accepted and stored as a step that runs no ticks.
    bool Step(const std::vector<std::string>& w) {
        if (tape->hasEnd) return Fail("a step after the end line");
        if (w.size() < 2) return Fail("expected COUNT KEYS, e.g. \"30 RQ\"");
        if (w.size() > 2) return Fail("unexpected " + QuoteWord(w[2]) + " after the keys");
        if (static_cast<int64_t>(tape->steps.size()) == TAPE_MAX_STEPS)
            return Fail("the tape has more than " + std::to_string(TAPE_MAX_STEPS) + " steps");
        int64_t count = 0;
        // ParseWhole would refuse this word too; testing the digits first gives a bad word and a
        // too large number different messages.
        if (!AllDigits(w[0]))
            return Fail("COUNT " + QuoteWord(w[0]) + " is not a whole number of ticks");
        if (!ParseWhole(w[0], TAPE_MAX_TICKS, &count))
            return Fail("COUNT is larger than " + std::to_string(TAPE_MAX_TICKS));
        std::string reason;
        const int keys = ParseKeys(w[1], &reason);
        if (keys < 0) return Fail(reason);
        // Both terms are at most TAPE_MAX_TICKS, so the sum cannot overflow.
        if (tape->ticks + count > TAPE_MAX_TICKS)
            return Fail("the tape runs more than " + std::to_string(TAPE_MAX_TICKS) +
                        " ticks in all");
        tape->ticks += count;
        tape->steps.push_back({line, keys, count});
        return true;
    }

    bool Structured(const std::vector<std::string>& w) {
        if (w.empty())
            return Fail(
                "\"#!\" without a word (known: tavrona-tape, game, levels, assisted, at, end)");
        if (tape->hasEnd) return Fail("a \"#!\" line after the end line");
        if (w[0] == "game") {
            if (w.size() != 2) return Fail("expected \"#! game VERSION\"");
            if (!tape->game.empty()) return Fail("a second \"#! game\" line");
            for (char c : w[1])
                if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E)
                    return Fail("the game version " + QuoteWord(w[1]) + " has a bad character");
            tape->game = w[1];
            return true;
        }
        if (w[0] == "levels" || w[0] == "assisted") {
            if (tape->version < 2)
                return Fail("\"#! " + w[0] + "\" belongs to tape format 2; this tape says format " +
                            std::to_string(tape->version));
            // Pack and rewinds describe the whole run, so they must be known before any step or
            // checkpoint is stored.
            if (!tape->steps.empty() || !tape->checks.empty())
                return Fail("\"#! " + w[0] + "\" goes before the first step");
            return w[0] == "levels" ? Levels(w) : Assisted(w);
        }
        if (w[0] == "at") return Check(w);
        if (w[0] == "end") return End(w);
        return Fail("unknown \"#!\" line " + QuoteWord(w[0]) +
                    " (known: tavrona-tape, game, levels, assisted, at, end)");
    }

    bool Levels(const std::vector<std::string>& w) {
        std::string hash;
        if (w.size() != 3 || !IsPackName(w[1]) || !Field(w[2], "sha256", &hash) ||
            hash.size() != 64 || hash.find_first_not_of("0123456789abcdef") != std::string::npos)
            return Fail("expected \"#! levels NAME sha256=H\" (H: 64 lower-case hex digits)");
        // A word is never empty, so a filled levels means the line was already seen; empty stays
        // the mark of the built-in pack.
        if (!tape->levels.empty()) return Fail("a second \"#! levels\" line");
        tape->levels = w[1];
        tape->levelsSha256 = hash;
        return true;
    }

    bool Assisted(const std::vector<std::string>& w) {
        std::string count;
        int64_t n = 0;
        if (w.size() != 2 || !Field(w[1], "rerecords", &count) ||
            !ParseWhole(count, TAPE_MAX_TICKS, &n))
            return Fail("expected \"#! assisted rerecords=N\"");
        // The flag is kept apart from the count because rerecords=0 is valid and still marks the
        // tape as assisted.
        if (tape->assisted) return Fail("a second \"#! assisted\" line");
        tape->assisted = true;
        tape->rerecords = n;
        return true;
    }

    bool Check(const std::vector<std::string>& w) {
        std::string tickText, stateText;
        int64_t tick = 0;
        uint64_t state = 0;
        // The size test stands first so that w[1] and w[2] exist when they are read.
        if (w.size() != 3 || !Field(w[1], "tick", &tickText) || !Field(w[2], "state", &stateText) ||
            !ParseWhole(tickText, TAPE_MAX_TICKS, &tick) || !ParseHex(stateText, &state))
            return Fail("expected \"#! at tick=N state=HHHHHHHHHHHHHHHH\"");
        if (tick < 1) return Fail("a checkpoint stands after a tick: tick=0");
        // After steps of 30 ticks in all, tick=30 is accepted and tick=29 refused: that tick lies
        // in lines already read.
        if (tick < tape->ticks)
            return Fail("checkpoint at tick " + std::to_string(tick) +
                        " comes after the lines above ran " + std::to_string(tape->ticks) +
                        " ticks");
        // Ticks rise strictly, so comparing with the last checkpoint is enough, here and in End.
        if (!tape->checks.empty() && tick <= tape->checks.back().tick)
            return Fail("checkpoint at tick " + std::to_string(tick) +
                        " does not follow the one at tick " +
                        std::to_string(tape->checks.back().tick));
        // It may name a tick inside the steps below; past the last one (a
        // tape cut short) it is simply never reached, so that a tape cut
        // anywhere still reads and verifies up to the cut.
        tape->checks.push_back({line, tick, state});
        return true;
    }

    bool End(const std::vector<std::string>& w) {
        std::string ticksText, levelText, hero, stateText;
        int64_t ticks = 0, level = 0;
        uint64_t state = 0;
        if (w.size() != 5 || !Field(w[1], "ticks", &ticksText) ||
            !Field(w[2], "level", &levelText) || !Field(w[3], "hero", &hero) ||
            !Field(w[4], "state", &stateText) || !ParseWhole(ticksText, TAPE_MAX_TICKS, &ticks) ||
            !ParseWhole(levelText, 1000, &level) || !IsHero(hero) || !ParseHex(stateText, &state))
            return Fail(
                "expected \"#! end ticks=N level=L hero=X,Y,VX,VY,FORM,STATE "
                "state=HHHHHHHHHHHHHHHH\"");
        // The claimed total must equal the sum of the steps, so a step removed or changed in its
        // COUNT shows up without playing the tape.
        if (ticks != tape->ticks)
            return Fail("the end line says ticks=" + std::to_string(ticks) +
                        " but the lines above run " + std::to_string(tape->ticks));
        // Unlike a tape cut short, a tape with an end line may not have a checkpoint that is never
        // reached.
        if (!tape->checks.empty() && tape->checks.back().tick > ticks)
            return Fail("the end line says ticks=" + std::to_string(ticks) +
                        " but a checkpoint stands at tick " +
                        std::to_string(tape->checks.back().tick));
        // From here on steps and "#!" lines are refused, while blank lines and comments still
        // pass.
        tape->hasEnd = true;
        tape->end = {line, ticks, static_cast<int>(level), hero, state};
        return true;
    }
};

}  // namespace

// Letters may come in any order, but each at most once. "-" counts only as the whole word; in "R-"
// it is an unknown key. The reason carries no line number, which Step adds through Fail.
int ParseKeys(const std::string& word, std::string* reason) {
    if (word == "-") return 0;
    int mask = 0;
    for (char c : word) {
        int bit = 0;
        switch (c) {
            case 'U': bit = KEY_UP; break;
            case 'D': bit = KEY_DOWN; break;
            case 'L': bit = KEY_LEFT; break;
            case 'R': bit = KEY_RIGHT; break;
            case 'W': bit = KEY_JUMP; break;
            case 'Q': bit = KEY_FIRE; break;
            case 'E': bit = KEY_START; break;
            default:
                *reason = "unknown key '" + Escaped(static_cast<unsigned char>(c)) +
                          "' (keys are U D L R W Q E, or - for none)";
                return -1;
        }
        if (mask & bit) {
            *reason = std::string("key '") + c + "' given twice";
            return -1;
        }
        mask |= bit;
    }
    return mask;
}

// The table's order fixes the order of the letters, so "QR" read by ParseKeys is written back as
// "RQ". Bits outside the table are dropped.
std::string KeysWord(int mask) {
    static const struct {
        int bit;
        char letter;
    } keys[] = {{KEY_UP, 'U'},   {KEY_DOWN, 'D'}, {KEY_LEFT, 'L'}, {KEY_RIGHT, 'R'},
                {KEY_JUMP, 'W'}, {KEY_FIRE, 'Q'}, {KEY_START, 'E'}};
    std::string word;
    for (const auto& k : keys)
        if (mask & k.bit) word += k.letter;
    return word.empty() ? "-" : word;
}

bool ParseWhole(const std::string& word, int64_t max, int64_t* value) {
    if (!AllDigits(word)) return false;
    int64_t v = 0;
    for (char c : word) {
        const int d = c - '0';
        // Tests before multiplying, so v never passes max or overflows. With max 1000, "1000"
        // reaches v=100, d=0 and 100 > 100 is false; "1001" has d=1, (1000-1)/10 is 99, and it is
        // refused.
        if (v > (max - d) / 10) return false;
        v = v * 10 + d;
    }
    *value = v;
    return true;
}

std::string QuoteWord(const std::string& word) {
    std::string text = "\"";
    for (size_t i = 0; i < word.size() && i < QUOTE_MAX; ++i)
        text += Escaped(static_cast<unsigned char>(word[i]));
    if (word.size() > QUOTE_MAX) text += "...";
    return text + "\"";
}

namespace {

// The one reading loop behind all the public readers. It resets *tape and *lines first, so nothing
// of an earlier tape remains, and sets *readErrno on a read error alone, which lets ReadTapeFile
// tell that from a malformed line.
template <class BYTES>
bool Read(BYTES& in, TAPE* tape, CTapeText* lines, std::string* error, const std::string& name,
          int* readErrno) {
    *tape = TAPE();
    if (lines != nullptr) *lines = CTapeText();
    CTapeParser parser(tape, error, name);
    CLineReader<BYTES> reader(in);
    std::string text;
    int64_t lineNo = 0;
    for (;;) {
        const int got = reader.Next(&text);
        if (got == CLineReader<BYTES>::END) break;
        // Raised before the errors are handled, so that their messages name the line being read,
        // counted from 1.
        ++lineNo;
        if (got == CLineReader<BYTES>::FAILED) {
            *readErrno = reader.readErrno;
            *error = name + ":" + std::to_string(lineNo) +
                     ": read error: " + std::strerror(reader.readErrno);
            return false;
        }
        if (got == CLineReader<BYTES>::TOO_LONG) {
            *error = name + ":" + std::to_string(lineNo) + ": line longer than " +
                     std::to_string(TAPE_MAX_LINE) + " bytes";
            return false;
        }
        if (got == CLineReader<BYTES>::TOO_BIG) {
            *error = name + ":" + std::to_string(lineNo) + ": the tape is longer than " +
                     std::to_string(TAPE_MAX_BYTES) + " bytes";
            return false;
        }
        if (!parser.Line(lineNo, text)) return false;
        // Blank and comment lines are kept too, so that line N of the tape is index N-1 in *lines.
        // A refused line is not added.
        if (lines != nullptr) lines->Add(text);
    }
    return true;
}

}  // namespace

// LF is absent because the line reader has already taken it. A CR inside a line does count as a
// blank.
bool IsTapeBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool ReadTapeText(std::istream& in, TAPE* tape, CTapeText* lines, std::string* error,
                  const std::string& name) {
    CStreamBytes bytes(in);
    int readErrno = 0;
    // The message already holds the strerror text, so the errno is not passed on.
    return Read(bytes, tape, lines, error, name, &readErrno);
}

bool ReadTape(std::istream& in, TAPE* tape, std::string* error, const std::string& name) {
    return ReadTapeText(in, tape, nullptr, error, name);
}

bool ReadTapeText(const std::string& text, TAPE* tape, CTapeText* lines, std::string* error,
                  const std::string& name) {
    CTextBytes bytes(text);
    int readErrno = 0;
    return Read(bytes, tape, lines, error, name, &readErrno);
}

bool ReadTape(const std::string& text, TAPE* tape, std::string* error, const std::string& name) {
    return ReadTapeText(text, tape, nullptr, error, name);
}

std::string TapeName(const std::string& path) {
    return path == "-" ? "stdin" : path;
}

// Standard input is read as it is, while a named file is opened here and closed on return.
bool ReadTapeFile(const std::string& path, TAPE* tape, CTapeText* lines, std::string* error) {
    int readErrno = 0;
    if (path == "-") {
        CStreamBytes bytes(std::cin);
        if (Read(bytes, tape, lines, error, TapeName(path), &readErrno)) return true;
    } else {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            *error = "cannot read tape " + path + ": " + std::strerror(errno);
            return false;
        }
        CStreamBytes bytes(in);
        if (Read(bytes, tape, lines, error, path, &readErrno)) return true;
    }
    // A read error concerns the file and not a line of it, so the "NAME:LINE:" message from Read
    // is replaced. Malformed lines leave readErrno at 0 and keep theirs.
    if (readErrno != 0) *error = "cannot read tape " + path + ": " + std::strerror(readErrno);
    return false;
}

// Holds no blanks, so that it stays one word when End splits the line.
std::string HeroText(const CGame& game) {
    const CBimlo* h = game.hero;
    if (h == nullptr) return "none";
    return std::to_string(h->x) + "," + std::to_string(h->y) + "," + std::to_string(h->vx) + "," +
           std::to_string(h->vy) + "," + std::to_string(h->form) + "," + std::to_string(h->state);
}

// Has neither the "#! " nor the checksum; TapeEndLine adds both to make a line that End accepts.
std::string EndLine(const CGame& game, int64_t ticks) {
    return "end ticks=" + std::to_string(ticks) + " level=" + std::to_string(game.levelIndex) +
           " hero=" + HeroText(game);
}

// Picks the lowest format that can hold the facts, so a plain run on the built-in levels stays
// readable as format 1.
std::string TapeHeader(const LEVELPACK* pack, int64_t rerecords) {
    const bool builtIn = pack == nullptr || IsBuiltInPack(*pack);
    if (builtIn && rerecords < 0) return "#! tavrona-tape 1\n#! game " TAVRONA_VERSION "\n";
    std::string text = "#! tavrona-tape 2\n#! game " TAVRONA_VERSION "\n";
    // Not built in implies pack is not null, since a null pack counts as built in above.
    if (!builtIn) text += "#! levels " + pack->name + " sha256=" + pack->sha256 + "\n";
    // Zero is written as well; a negative count is what means "not assisted".
    if (rerecords >= 0) text += "#! assisted rerecords=" + std::to_string(rerecords) + "\n";
    return text;
}

// Carries over the pack and the rewinds but not the format number or the game version: a format 2
// tape with neither line gets a format 1 header, with this program's version.
std::string TapeHeaderLike(const TAPE& tape) {
    LEVELPACK named;
    named.name = tape.levels;
    named.sha256 = tape.levelsSha256;
    return TapeHeader(tape.levels.empty() ? nullptr : &named, tape.assisted ? tape.rerecords : -1);
}

// The hashes alone decide: a renamed pack with the same sha256 fits, and an equal name with
// another sha256 does not. *why is set only when the answer is false.
bool TapeFitsPack(const TAPE& tape, const LEVELPACK& pack, std::string* why) {
    const bool builtIn = IsBuiltInPack(pack);
    // A tape that names no pack, with or without a header, counts as played on the built-in one.
    const std::string want = tape.levels.empty() ? BuiltInPack().sha256 : tape.levelsSha256;
    if (want == pack.sha256) return true;
    const std::string made =
        tape.levels.empty() ? "the built-in levels"
                            : "level pack " + tape.levels + " (sha256=" + tape.levelsSha256 + ")";
    const std::string given = builtIn ? "the built-in levels"
                                      : "level pack " + pack.name + " (sha256=" + pack.sha256 + ")";
    *why = "the tape was played on " + made + ", not on " + given;
    return false;
}

// Takes the checksum of the game as it stands, so it must be called after tick `ticks` has run and
// before the next one.
std::string CheckLine(const CGame& game, int64_t ticks) {
    return "#! at tick=" + std::to_string(ticks) + " state=" + StateHex(StateChecksum(game));
}

// The tape's parser compares `ticks` with the sum of the steps, so it must be the total written so
// far, or the tape will not read back.
std::string TapeEndLine(const CGame& game, int64_t ticks) {
    return "#! " + EndLine(game, ticks) + " state=" + StateHex(StateChecksum(game));
}
