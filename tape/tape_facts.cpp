/*
 * Follows a game from outside, one call after each tick, and turns changes in its hero and level
 * index into a list of stays with counts of games, wins and deaths. Each call compares the game
 * with what the call before remembered, so a skipped tick would blur where a stay starts and ends.
 * The two writers then join these facts with the runner's ticks and comparisons and some fields of
 * the tape.
 */
#include "tape/tape_facts.h"

#include <cinttypes>
#include <cstdio>

#include "tape/tape_runner.h"
#include "world/checksum.h"
#include "world/game.h"
#include "world/levelpack.h"
#include "world/levels.h"

void CTapeFacts::AfterTick(int64_t ticks) {
    const bool now = game.hero != nullptr;
    if (now && !playing) {
        // Enter starts a game before the tick that follows it.
        ++games;
        // The tick just run already belongs to this level, so the stay starts one earlier: a game
        // first seen after tick 1 is entered at 0.
        levels.push_back({game.levelIndex, ticks - 1});
    } else if (playing && (!now || game.levelIndex != level)) {
        // There is a last entry here: playing only turns true in a call that has pushed one.
        TAPELEVEL& last = levels.back();
        last.left = ticks;
        // A changed index means the level was passed, even when the hero is gone, as after the
        // last level; the same index with no hero means a death.
        last.how = game.levelIndex != level ? TAPELEVEL::FINISHED : TAPELEVEL::DIED;
        if (!now) {
            // At a win the index has run past the pack's maps: with 10 maps, no hero at index 10
            // is a win, and at index 3 a death.
            if (game.levelIndex >= static_cast<int32_t>(game.pack->maps.size()))
                ++wins;
            else
                ++deaths;
        } else {
            // The next stay starts on the tick the last one ended, so the two meet without a gap:
            // left at 400, entered at 400.
            levels.push_back({game.levelIndex, ticks});
        }
    }
    playing = now;
    level = game.levelIndex;
}

std::string TapeTime(int64_t ticks) {
    const int64_t cs = ticks * 5;  // 50 ms a tick
    char text[48];
    // 1234 ticks are 6170 hundredths: 1 minute, 61 % 60 = 1 second and 70 over, printed as
    // 1:01.70.
    std::snprintf(text, sizeof text, "%" PRId64 ":%02d.%02d", cs / 6000,
                  static_cast<int>(cs / 100 % 60), static_cast<int>(cs % 100));
    return text;
}

namespace {

std::string At(int64_t ticks) {
    return std::to_string(ticks) + " (" + TapeTime(ticks) + ")";
}

// A mismatch is looked at first, and a run that compared nothing is kept apart from one whose
// states held.
const char* Verdict(const CTapeRunner& runner) {
    if (runner.Mismatched()) return "desync";
    return runner.Checked() == 0 ? "unchecked" : "ok";
}

int InTape(const TAPE& tape) {
    return static_cast<int>(tape.checks.size()) + (tape.hasEnd ? 1 : 0);
}

// Names come from a command line or a page: every byte outside printable
// ASCII is escaped, so the output stays ASCII and parses anywhere.
std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        // Without the cast, a signed char holding C3 would be widened and print as ffffffc3 under
        // %04x; with it the escape is six characters and fits hex.
        const unsigned char b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20 || b >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\u%04x", b);
            out += hex;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

std::string FactsText(const std::string& name, const TAPE& tape, const CTapeFacts& facts,
                      const CTapeRunner& runner) {
    std::string t;
    t += "tape: " + QuoteWord(name) + "\n";
    t += "format: " + std::to_string(tape.version) + "\n";
    t += "game: " + (tape.game.empty() ? std::string("not given") : tape.game) + "\n";
    t += "ticks: " + At(runner.Ticks()) + "\n";
    for (const TAPELEVEL& l : facts.levels) {
        t += "level " + std::to_string(l.index + 1) + ": entered at " + At(l.entered);
        // An open stay has left at -1, so there is no length to work out.
        if (l.how == TAPELEVEL::PLAYING) {
            t += ", still playing at the end\n";
            continue;
        }
        t += l.how == TAPELEVEL::FINISHED ? ", finished at " : ", died at ";
        t += At(l.left) + ", took " + At(l.left - l.entered) + "\n";
    }
    t += "games: " + std::to_string(facts.games) + ", won " + std::to_string(facts.wins) +
         ", deaths " + std::to_string(facts.deaths) + "\n";
    t += "checkpoints: " + std::to_string(InTape(tape)) + " in the tape, " +
         std::to_string(runner.Checked()) + " compared\n";
    // Format 2 says whether rewinds made the tape; format 1 keeps neither.
    if (tape.version >= 2) {
        t += std::string("assisted: ") + (tape.assisted ? "yes" : "no") + "\n";
        t += "rerecords: " + (tape.assisted ? std::to_string(tape.rerecords) : "none") + "\n";
    } else {
        t += "assisted: not kept in format " + std::to_string(tape.version) + "\n";
        t += "rerecords: not kept in format " + std::to_string(tape.version) + "\n";
    }
    if (runner.Mismatched()) {
        t += "verifies: no, desync at tick " + std::to_string(runner.MismatchTick()) +
             ": tape has " + StateHex(runner.Want()) + ", game gives " + StateHex(runner.Got()) +
             "\n";
    } else if (runner.Checked() == 0) {
        t += "verifies: nothing to check (no checkpoints)\n";
    } else {
        t += "verifies: ok\n";
    }
    return t;
}

std::string FactsJson(const std::string& name, const TAPE& tape, const CTapeFacts& facts,
                      const CTapeRunner& runner) {
    // Indexed by TAPELEVEL::HOW, so the order has to follow that enum.
    static const char* const HOW[] = {"playing", "finished", "died"};
    std::string j = "{\"tape\":" + JsonString(name);
    j += ",\"format\":" + std::to_string(tape.version);
    j += ",\"game\":" + (tape.game.empty() ? std::string("null") : JsonString(tape.game));
    j += ",\"ticks\":" + std::to_string(runner.Ticks());
    j += ",\"time\":\"" + TapeTime(runner.Ticks()) + "\"";
    j += ",\"levels\":[";
    for (size_t i = 0; i < facts.levels.size(); ++i) {
        const TAPELEVEL& l = facts.levels[i];
        j += i ? ",{" : "{";
        // The index stays 0-based here, while the text form adds 1.
        j += "\"index\":" + std::to_string(l.index);
        j += ",\"entered\":" + std::to_string(l.entered);
        j += ",\"left\":" + (l.left < 0 ? std::string("null") : std::to_string(l.left));
        j += ",\"how\":\"" + std::string(HOW[l.how]) + "\"}";
    }
    j += "],\"games\":" + std::to_string(facts.games);
    j += ",\"wins\":" + std::to_string(facts.wins);
    j += ",\"deaths\":" + std::to_string(facts.deaths);
    j += ",\"checkpoints\":" + std::to_string(InTape(tape));
    j += ",\"compared\":" + std::to_string(runner.Checked());
    // A null assisted means the format cannot tell, false that no rewinds were declared; rerecords
    // is null in both cases.
    if (tape.version >= 2) {
        j += std::string(",\"assisted\":") + (tape.assisted ? "true" : "false");
        j += ",\"rerecords\":" + (tape.assisted ? std::to_string(tape.rerecords) : "null");
    } else {
        j += ",\"assisted\":null,\"rerecords\":null";
    }
    j += ",\"verifies\":\"" + std::string(Verdict(runner)) + "\"";
    if (runner.Mismatched()) {
        j += ",\"desync\":{\"tick\":" + std::to_string(runner.MismatchTick()) + ",\"tape\":\"" +
             StateHex(runner.Want()) + "\",\"game\":\"" + StateHex(runner.Got()) + "\"}";
    } else {
        j += ",\"desync\":null";
    }
    return j + "}\n";
}
