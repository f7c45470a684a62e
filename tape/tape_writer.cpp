/*
 * Builds the tape's text around one open line: the keys held and the ticks they have lasted. Keys
 * only queues masks; AfterTick drops those that change nothing, closes the open line when a change
 * is left, counts the tick and adds a checkpoint where one is due. Take moves finished text from
 * `text` to `taken`, so Whole can still give the run from its header.
 */
#include "tape/tape_writer.h"

#include "tape/savestate.h"
#include "tape/tape.h"

CTapeWriter::CTapeWriter(const LEVELPACK* pack) : text(TapeHeader(pack)) {}

void CTapeWriter::Keys(const CGame& game, int mask) {
    if (pending.empty()) endBeforeKeys = TapeEndLine(game, ticks);
    pending.push_back(mask);
}

void CTapeWriter::AfterTick(const CGame& game) {
    // The messages that change the keys held, as the player will send them.
    std::vector<int> changes;
    for (int mask : pending) {
        if (mask != held) {
            changes.push_back(mask);
            held = mask;
        }
    }
    pending.clear();
    if (!changes.empty()) {
        CutLine();
        // With 0 held, messages 1, 1, 2 leave the changes 1 and 2: a zero-tick line for 1, then 2
        // becomes the open line and gets this tick.
        for (size_t i = 0; i + 1 < changes.size(); ++i)
            text += "0 " + KeysWord(changes[i]) + "\n";
        lineKeys = changes.back();
    }
    ++ticks;
    ++lineTicks;
    if (ticks % TAPE_CHECK_EVERY == 0) {
        CutLine();
        text += CheckLine(game, ticks) + "\n";
    }
}

std::string CTapeWriter::OpenLine() const {
    return lineTicks > 0 ? std::to_string(lineTicks) + " " + KeysWord(lineKeys) + "\n"
                         : std::string();
}

void CTapeWriter::CutLine() {
    text += OpenLine();
    lineTicks = 0;
}

std::string CTapeWriter::Take() {
    std::string out;
    out.swap(text);
    taken += out;
    return out;
}

std::string CTapeWriter::Whole() const {
    return taken + text + OpenLine();
}

void CTapeWriter::Restart(const TAPE& run, int64_t at, uint64_t state, int64_t count, int keys) {
    TAPE named = run;
    named.assisted = true;
    named.rerecords = count;
    text = TapePrefix(named, at, run.checks, state);
    // `text` holds the run from its header again, so keeping `taken` would make Whole repeat it.
    taken.clear();
    rerecords = count;
    restarted = true;
    ticks = at;
    held = keys;
    // A new line, whose keys are the ones held: it sends nothing.
    lineKeys = keys;
    lineTicks = 0;
    pending.clear();
}

bool CTapeWriter::TakeRestarted() {
    const bool was = restarted;
    restarted = false;
    return was;
}

std::string CTapeWriter::Finished(const CGame& game) const {
    return text + OpenLine() + (pending.empty() ? TapeEndLine(game, ticks) : endBeforeKeys) + "\n";
}
