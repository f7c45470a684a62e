// The timer and the splits as text; the splits file on disk is splits_file.cpp,
// so that the browser build (no file system) shares the rest.
#include "app/splits.h"

#include <utility>

#include "app/settings.h"
#include "tape/tape.h"
#include "world/game.h"

// Keeps the whole text and notes, for each line it understands, where its tick number starts and
// how long it is. Offer later rewrites just those bytes, so comments and unknown lines survive as
// they were.
void CSplitBests::Parse(const std::string& from) {
    text = from;
    lines.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline runs to the end of the text; start then passes the end and
        // the loop stops.
        if (end == std::string::npos) end = text.size();
        // NAME [sha256=H] LEVEL TICKS, single spaces, as the game writes them.
        const std::string line = text.substr(start, end - start);
        std::vector<size_t> spaces;
        for (size_t at = line.find(' '); at != std::string::npos; at = line.find(' ', at + 1))
            spaces.push_back(at);
        const bool keyed = spaces.size() == 3 && line.compare(spaces[0] + 1, 7, "sha256=") == 0;
        if (line.empty() || line[0] == '#' || (spaces.size() != 2 && !keyed)) {
            start = end + 1;
            continue;
        }
        // Level and ticks are the last two fields in both forms. In "A sha256=H 3 900" the spaces
        // are at 1, 10 and 12, so a is 10, b is 12 and the hash is the one character at 9.
        const size_t a = spaces[spaces.size() - 2], b = spaces.back();
        const std::string sha = keyed ? line.substr(spaces[0] + 8, a - spaces[0] - 8) : "";
        int64_t level = 0, ticks = 0;
        if ((!keyed || !sha.empty()) &&
            ParseWhole(line.substr(a + 1, b - a - 1), 1000000, &level) && level >= 1 &&
            ParseWhole(line.substr(b + 1), TAPE_MAX_TICKS, &ticks)) {
            lines.push_back({line.substr(0, spaces[0]), sha, static_cast<int>(level), ticks,
                             start + b + 1, line.size() - b - 1});
        }
        start = end + 1;
    }
}

// Searches backwards, so the last of several lines for one level counts. The test before the
// decrement ends the loop at 0 without the unsigned index wrapping.
size_t CSplitBests::Find(const PACKID& pack, int level, bool byName) const {
    for (size_t i = lines.size(); i-- > 0;) {
        const LINE& l = lines[i];
        if (l.pack == pack.name && l.level == level && l.sha256 == (byName ? "" : pack.sha256))
            return i;
    }
    return std::string::npos;
}

// The pack's own line wins even when the name's old line holds a faster time.
int64_t CSplitBests::Best(const PACKID& pack, int level) const {
    size_t i = Find(pack, level, false);
    if (i == std::string::npos) i = Find(pack, level, true);
    return i != std::string::npos ? lines[i].ticks : -1;
}

bool CSplitBests::Offer(const PACKID& pack, int level, int64_t ticks) {
    const int64_t best = Best(pack, level);
    // An equal time is no new best, so a tie changes nothing.
    if (best >= 0 && best <= ticks) return false;
    changed = true;
    const std::string number = std::to_string(ticks);
    if (const size_t i = Find(pack, level, false); i != std::string::npos) {
        LINE* it = &lines[i];
        text.replace(it->at, it->size, number);
        // The old length is needed for the shift below, so it is read before size is overwritten.
        // Going from 1000 to 950, each later number moves by 3 - 4, one byte back.
        const size_t was = it->size;
        const size_t at = it->at;
        it->ticks = ticks;
        it->size = number.size();
        // The lines after it move with the number's length.
        for (LINE& later : lines)
            if (later.at > at) later.at = later.at + number.size() - was;
        return true;
    }
    // A name's old line stays as it was: the pack's own comes after it.
    if (text.empty()) text = "# The best split of each level, per level pack, in 50 ms ticks.\n";
    // Without this the new line would run on from an unfinished last one.
    if (text.back() != '\n') text += '\n';
    text += pack.name + " sha256=" + pack.sha256 + " " + std::to_string(level) + " ";
    // The text ends just where the number will go, so its size is the number's offset; this must
    // come before the number is appended.
    lines.push_back({pack.name, pack.sha256, level, ticks, text.size(), number.size()});
    text += number + "\n";
    return true;
}

// A tie counts as "-" with a zero time.
std::string SplitDelta(int64_t ticks, int64_t best) {
    return (ticks <= best ? "-" : "+") + TapeTime(ticks <= best ? best - ticks : ticks - best);
}

int NextTimerMode(int mode) {
    return (mode + 1) % TIMER_MODE_COUNT;
}

// Only the pointer to the bests is kept, so they must outlive the timer.
CRunTimer::CRunTimer(const CGame& game, PACKID pack, CSplitBests* bests)
    : facts(game), pack(std::move(pack)), bests(bests) {}

void CRunTimer::AfterTick() {
    const size_t games = static_cast<size_t>(facts.games);
    facts.AfterTick(++ticks);
    // A new game starts the clock at its newest level's entry and skips the levels of earlier
    // games.
    if (static_cast<size_t>(facts.games) != games) {
        runStart = facts.levels.back().entered;
        seen = facts.levels.size() - 1;
    }
    for (; seen < facts.levels.size(); ++seen) {
        const TAPELEVEL& l = facts.levels[seen];
        // seen stays on the level being played, so it is looked at again next tick.
        if (l.how == TAPELEVEL::PLAYING) break;
        if (l.how == TAPELEVEL::DIED) {
            runStart = -1;
            continue;
        }
        // Counted from the run's start, not the level's: a run begun at tick 100 and a level left
        // at 700 give 600.
        const int64_t split = l.left - runStart;
        // Read before Offer, or a new best would be compared with itself.
        const int64_t best = bests ? bests->Best(pack, l.index + 1) : -1;
        std::string line = "level " + std::to_string(l.index + 1) + "  " + TapeTime(split);
        if (best >= 0) line += "  " + SplitDelta(split, best);
        pending.push_back(line);
        if (bests) bests->Offer(pack, l.index + 1, split);
    }
    // Comes after the loop, so the last level's split precedes the run's line and still has
    // runStart to count from.
    if (facts.wins != wins) {
        wins = facts.wins;
        pending.push_back("run  " + TapeTime(facts.levels.back().left - runStart));
        runStart = -1;
    }
}

std::string CRunTimer::Text(int mode) const {
    if (mode == TIMER_OFF || runStart < 0 || facts.levels.empty()) return "";
    const TAPELEVEL& l = facts.levels.back();
    if (l.how != TAPELEVEL::PLAYING) return "";
    if (mode == TIMER_RUN) return TapeTime(ticks - runStart);
    return std::to_string(l.index + 1) + " " + TapeTime(ticks - l.entered);
}

std::vector<std::string> CRunTimer::TakeSplits() {
    std::vector<std::string> out;
    // The swap empties pending, so no line is handed out twice.
    out.swap(pending);
    return out;
}
