/*
 * Plays a tape once to collect the state after every hundredth tick, then writes its text again
 * with those states as checkpoints. The second pass walks the text lines and the steps side by
 * side, matching them by line number, and cuts a step's line wherever a checkpoint falls inside
 * it. Nothing is written to `out` unless the whole tape has played.
 */
#include "tape/tape_stamp.h"

#include <vector>

#include "world/checksum.h"
#include "world/game.h"

namespace {

// A step's line as head COUNT middle KEYS rest, split at the reader's own
// blanks: a cut keeps the first piece's spacing and comment.
struct STEPLINE {
    std::string head, middle, keys, rest;
};

// "250 KEYS # note" gives an empty head, a middle of one blank, "KEYS", and " # note" as the rest.
// The count itself is left out, since each piece gets its own.
STEPLINE Split(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && IsTapeBlank(text[i]))
        ++i;
    const size_t countAt = i;
    while (i < text.size() && !IsTapeBlank(text[i]))
        ++i;
    const size_t countEnd = i;
    while (i < text.size() && IsTapeBlank(text[i]))
        ++i;
    const size_t keysAt = i;
    while (i < text.size() && !IsTapeBlank(text[i]) && text[i] != '#')
        ++i;
    return {text.substr(0, countAt), text.substr(countEnd, keysAt - countEnd),
            text.substr(keysAt, i - keysAt), text.substr(i)};
}

}  // namespace

bool StampTape(const TAPE& tape, const CTapeText& text, const CGame& game,
               const CTapeRunner::KEYS& keys, const CTapeRunner::TICK& tick, std::string* out,
               std::string* error) {
    // The tape's own checks are about to be replaced: none is compared.
    TAPE steps = tape;
    steps.checks.clear();
    steps.hasEnd = false;
    std::vector<uint64_t> states;  // after ticks 100, 200, ...
    int64_t ticks = 0;
    CTapeRunner runner(steps, game, keys, [&] {
        if (!tick()) return false;
        if (++ticks % TAPE_CHECK_EVERY == 0) states.push_back(StateChecksum(game));
        return true;
    });
    if (!runner.Run()) {
        *error = "stopped at tick " + std::to_string(ticks);
        return false;
    }

    out->clear();
    int64_t stepCount = 0;
    auto tooBig = [&] {
        if (static_cast<int64_t>(out->size()) > TAPE_MAX_BYTES) {
            *error = "the stamped tape would be longer than " + std::to_string(TAPE_MAX_BYTES) +
                     " bytes";
            return true;
        }
        if (stepCount > TAPE_MAX_STEPS) {
            *error = "the stamped tape would have more than " + std::to_string(TAPE_MAX_STEPS) +
                     " steps";
            return true;
        }
        return false;
    };
    auto piece = [&](const STEPLINE& s, int64_t count, bool withRest) {
        *out +=
            s.head + std::to_string(count) + s.middle + s.keys + (withRest ? s.rest : "") + "\n";
        ++stepCount;
    };
    // The pack it is stamped on, and an assisted tape stays one.
    *out = TapeHeader(game.pack, tape.assisted ? tape.rerecords : -1);
    size_t step = 0;
    int64_t at = 0;  // ticks before the step
    for (size_t i = 0; i < text.Lines(); ++i) {
        const std::string line = text.Line(i);
        if (line.compare(0, 2, "#!") == 0) continue;
        // A step's line number counts from 1, the loop from 0. Lines that belong to no step are
        // copied as they stand.
        if (step >= tape.steps.size() || tape.steps[step].line != static_cast<int64_t>(i + 1)) {
            *out += line + "\n";
            if (tooBig()) return false;
            continue;
        }
        const TAPESTEP& s = tape.steps[step++];
        const STEPLINE parts = Split(line);
        const int64_t end = at + s.count;
        int64_t from = at;
        bool first = true;
        // Starts at the first checkpoint strictly after `at`. A step of 250 ticks with at = 30
        // ends at 280 and becomes pieces of 70, 100 and 80 ticks, cut at 100 and 200.
        for (int64_t check = (at / TAPE_CHECK_EVERY + 1) * TAPE_CHECK_EVERY; check <= end;
             check += TAPE_CHECK_EVERY) {
            // A step that ends on its first checkpoint needs no cut, so its line is kept byte for
            // byte.
            if (first && check == end) {
                *out += line + "\n";
                ++stepCount;
            } else {
                piece(parts, check - from, first);
            }
            *out += "#! at tick=" + std::to_string(check) +
                    " state=" + StateHex(states[check / TAPE_CHECK_EVERY - 1]) + "\n";
            first = false;
            from = check;
            // Tested at every cut, so that one step with a huge count cannot grow the text far
            // past the limit.
            if (tooBig()) return false;
        }
        if (first) {
            *out += line + "\n";
            ++stepCount;
        } else if (from < end) {
            // The rest of the line, with its comment, already went out with the first piece.
            piece(parts, end - from, false);
        }
        if (tooBig()) return false;
        at = end;
    }
    *out += TapeEndLine(game, ticks) + "\n";
    return !tooBig();
}
