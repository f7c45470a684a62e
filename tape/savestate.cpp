/*
 * Takes, writes and reads savestates: a snapshot of the game together with the tape that led to
 * it, in one text that ends with a hash of all before it. TakeSaveState fills the record,
 * SaveStateText lays it out, and ReadSaveState checks the hash and then expects the same lines in
 * the same order, so writer and reader must change together. The tick joins the two halves: the
 * tape is cut at it when saved and must play exactly that many ticks when read. LeadsToState
 * compares two tapes by the key messages they send up to a tick.
 */
#include "tape/savestate.h"

#include <algorithm>

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "core/snapshot.h"
#include "tape/tape_runner.h"
#include "world/checksum.h"
#include "world/game.h"

namespace {

// Hex lines of the snapshot hold this many bytes each.
constexpr size_t HEX_LINE_BYTES = 64;

const char HEXDIGITS[] = "0123456789abcdef";

// Takes lower case only, matching HEXDIGITS; an 'A' gives -1 like any other stray character.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Exactly 16 digits fill the 64 bits, so the shifts lose nothing and a short word is refused.
// `*value` is written only on success.
bool ParseHex16(const std::string& word, uint64_t* value) {
    if (word.size() != 16) return false;
    uint64_t v = 0;
    for (char c : word) {
        const int d = HexValue(c);
        if (d < 0) return false;
        v = v << 4 | static_cast<uint64_t>(d);
    }
    *value = v;
    return true;
}

// Reads "PREFIX" + rest, the rest a whole number.
bool WholeAfter(const std::string& line, const std::string& prefix, int64_t max, int64_t* v) {
    // A line shorter than the prefix compares unequal, which also keeps substr from starting past
    // its end.
    return line.compare(0, prefix.size(), prefix) == 0 &&
           ParseWhole(line.substr(prefix.size()), max, v);
}

// The key messages a tape sends up to its tick `ticks`, each with the ticks
// run before it.
std::vector<std::pair<int64_t, int>> Messages(const TAPE& tape, int64_t ticks) {
    // Plays the tape through CTapeRunner with callbacks that only take notes: one records the key
    // mask with the ticks run so far, the other counts a tick and lets the run go on. Neither
    // touches the CGame.
    std::vector<std::pair<int64_t, int>> sent;
    CGame none;
    int64_t ran = 0;
    CTapeRunner runner(
        tape, none, [&](int mask) { sent.emplace_back(ran, mask); },
        [&] {
            ++ran;
            return true;
        });
    runner.Run(ticks);
    return sent;
}

}  // namespace

// `tick` must be the tick that `parts` stand at: TapePrefix cuts the tape there and ends it with a
// check line holding this checksum, which is why the state is taken before the tape.
SAVESTATE TakeSaveState(const GAMEPARTS& parts, int64_t tick, const TAPE& tape,
                        const std::vector<TAPECHECK>& checks) {
    SAVESTATE s;
    s.game = TAVRONA_VERSION;
    s.tick = tick;
    s.state = StateChecksum(*parts.game);
    s.snapshot = TakeSnapshot(parts);
    s.tape = TapePrefix(tape, tick, checks, s.state);
    return s;
}

// The length is tested first, as a tape that ends before `tick` cannot reach it.
bool LeadsToState(const TAPE& tape, const TAPE& way, int64_t tick) {
    return tape.ticks >= tick && Messages(tape, tick) == Messages(way, tick);
}

std::string TapePrefix(const TAPE& tape, int64_t tick, const std::vector<TAPECHECK>& checks,
                       uint64_t state) {
    // The way here is played on the tape's own pack.
    std::string text = TapeHeaderLike(tape);
    size_t next = 0;
    int64_t ran = 0;
    // Writes the checks that fall before `limit`, ahead of the step that covers them. `next` only
    // moves forward, so the checks must come in tick order; one that lies behind `ran`, or before
    // tick 1, is dropped.
    auto checksBefore = [&](int64_t limit) {
        for (; next < checks.size() && checks[next].tick < limit; ++next) {
            if (checks[next].tick < ran || checks[next].tick < 1) continue;
            text += "#! at tick=" + std::to_string(checks[next].tick) +
                    " state=" + StateHex(checks[next].state) + "\n";
        }
    };
    // Keys sent after the last tick are not part of the way here: a step that
    // starts at the tick is the rest's.
    for (const TAPESTEP& s : tape.steps) {
        if (ran >= tick) break;
        // The step that crosses the tick is cut. With two steps of 10 and tick 15, the second is
        // written as 5; checks at ticks 10 to 14 go before it, and one at 15 is left out because
        // the closing line below states that tick.
        const int64_t count = s.count < tick - ran ? s.count : tick - ran;
        checksBefore(std::min(ran + count, tick));
        text += std::to_string(count) + " " + KeysWord(s.keys) + "\n";
        ran += count;
    }
    // At tick 0 nothing has been played, so the text is the header alone.
    if (tick > 0) text += "#! at tick=" + std::to_string(tick) + " state=" + StateHex(state) + "\n";
    return text;
}

std::string SaveStateText(const SAVESTATE& s) {
    std::string text = "#! tavrona-state " + std::to_string(SAVESTATE_FORMAT) + "\n";
    text += "#! game " + s.game + "\n";
    text += "#! tick " + std::to_string(s.tick) + "\n";
    text += "#! state " + StateHex(s.state) + "\n";
    text += "#! snapshot bytes=" + std::to_string(s.snapshot.size()) + "\n";
    // 100 bytes make a line of 128 digits and one of 72; an empty snapshot writes no hex lines.
    for (size_t i = 0; i < s.snapshot.size(); i += HEX_LINE_BYTES) {
        for (size_t j = i; j < s.snapshot.size() && j < i + HEX_LINE_BYTES; ++j) {
            text += HEXDIGITS[s.snapshot[j] >> 4];
            text += HEXDIGITS[s.snapshot[j] & 0xF];
        }
        text += "\n";
    }
    // The reader takes exactly this many lines as the tape, so the count must fit what is written:
    // "a\nb" has one newline but counts as 2.
    size_t lines = 0;
    for (char c : s.tape)
        lines += c == '\n' ? 1 : 0;
    // A last line without its end is ended here.
    if (!s.tape.empty() && s.tape.back() != '\n') ++lines;
    text += "#! tape lines=" + std::to_string(lines) + "\n";
    text += s.tape;
    if (!s.tape.empty() && s.tape.back() != '\n') text += '\n';
    // The hash is worked out before its line is appended, so it covers everything up to the start
    // of that line, the same bytes the reader hashes.
    text += "#! digest xxh64=" + StateHex(XXH64(text.data(), text.size(), 0)) + "\n";
    return text;
}

// Fills `*out` only after every check has passed; on failure `*error` says why and `*out` is
// untouched.
bool ReadSaveState(const std::string& text, SAVESTATE* out, std::string* error,
                   const std::string& name) {
    auto fail = [&](const std::string& why) {
        *error = name + ": " + why;
        return false;
    };
    if (static_cast<int64_t>(text.size()) > SAVESTATE_MAX_BYTES)
        return fail("too long for a savestate");
    const std::string first = "#! tavrona-state ";
    if (text.compare(0, first.size(), first) != 0) return fail("not a savestate file");
    if (text.empty() || text.back() != '\n') return fail("damaged: cut short");
    // The digest first: whatever else is wrong, a file changed after it was
    // written is called that.
    const size_t lastStart = text.rfind('\n', text.size() - 2) + 1;
    // The search for this line's start steps over the closing newline. If there is no earlier
    // newline, rfind gives npos and adding 1 wraps to 0.
    const std::string last = text.substr(lastStart, text.size() - 1 - lastStart);
    uint64_t digest = 0;
    const std::string digestWord = "#! digest xxh64=";
    if (last.compare(0, digestWord.size(), digestWord) != 0 ||
        !ParseHex16(last.substr(digestWord.size()), &digest))
        return fail("damaged: cut short (no digest line at the end)");
    if (XXH64(text.data(), lastStart, 0) != digest)
        return fail("damaged or edited: its digest does not fit its bytes");

    SAVESTATE s;
    size_t at = 0;
    int64_t lineNo = 0;
    std::string line;
    // Stops at the digest line, which is never handed out as content. The bytes before it end in a
    // newline, so the find always succeeds.
    auto next = [&]() {
        if (at >= lastStart) return false;
        const size_t end = text.find('\n', at);
        line = text.substr(at, end - at);
        at = end + 1;
        ++lineNo;
        return true;
    };
    auto failAt = [&](const std::string& why) {
        *error = name + ":" + std::to_string(lineNo) + ": " + why;
        return false;
    };
    int64_t v = 0;
    // There is always a first line here: the text starts with the header and its last line is the
    // digest, so they are two lines.
    next();
    if (!WholeAfter(line, first, 1000000, &v)) return failAt("not a savestate header");
    if (v != SAVESTATE_FORMAT)
        return failAt("savestate format " + std::to_string(v) + " is not known to this game");
    if (!next() || line.compare(0, 8, "#! game ") != 0)
        return failAt("expected \"#! game VERSION\"");
    s.game = line.substr(8);
    if (!next() || !WholeAfter(line, "#! tick ", TAPE_MAX_TICKS, &s.tick))
        return failAt("expected \"#! tick N\"");
    if (!next() || line.compare(0, 9, "#! state ") != 0 || !ParseHex16(line.substr(9), &s.state))
        return failAt("expected \"#! state HEX16\"");
    int64_t bytes = 0;
    // Each byte takes two hex digits, so a snapshot can fill at most half the file. The limit also
    // bounds the reserve below.
    if (!next() || !WholeAfter(line, "#! snapshot bytes=", SAVESTATE_MAX_BYTES / 2, &bytes))
        return failAt("expected \"#! snapshot bytes=N\"");
    s.snapshot.reserve(static_cast<size_t>(bytes));
    while (static_cast<int64_t>(s.snapshot.size()) < bytes) {
        if (!next()) return failAt("the snapshot is cut short");
        // For 100 bytes this wants 64 and then 36. Demanding the exact length keeps the loop from
        // running past `bytes`.
        const size_t want = static_cast<size_t>(
            std::min<int64_t>(HEX_LINE_BYTES, bytes - static_cast<int64_t>(s.snapshot.size())));
        if (line.size() != 2 * want) return failAt("a snapshot line of the wrong length");
        for (size_t i = 0; i < line.size(); i += 2) {
            const int hi = HexValue(line[i]), lo = HexValue(line[i + 1]);
            if (hi < 0 || lo < 0) return failAt("a snapshot line that is not hex");
            s.snapshot.push_back(static_cast<uint8_t>(hi << 4 | lo));
        }
    }
    int64_t lines = 0;
    if (!next() || !WholeAfter(line, "#! tape lines=", TAPE_MAX_STEPS * 4, &lines))
        return failAt("expected \"#! tape lines=N\"");
    const int64_t tapeLine = lineNo;
    const size_t tapeStart = at;
    for (int64_t i = 0; i < lines; ++i)
        if (!next()) return failAt("the tape is cut short");
    // The tape must end right where the digest line starts, so nothing can stand between them.
    if (at != lastStart) return failAt("more lines than the tape's");
    s.tape = text.substr(tapeStart, at - tapeStart);

    TAPE tape;
    std::string why;
    // Parsed only to check it and to count its ticks; the savestate keeps the text. The name
    // passed on tells where in the file the tape starts.
    if (!ReadTape(s.tape, &tape, &why,
                  name + " (tape from line " + std::to_string(tapeLine + 1) + ")"))
        return fail(why);
    if (tape.ticks != s.tick)
        return fail("its tape plays " + std::to_string(tape.ticks) + " ticks, not " +
                    std::to_string(s.tick));
    if (!CheckSnapshot(s.snapshot, &s.state, &why)) return fail(why);
    *out = std::move(s);
    return true;
}
