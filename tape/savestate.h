// Savestate files: a snapshot of the game after a tick, with the tape that
// led there, so a run continued from a loaded state still verifies from tick
// 0. Text, documented in docs/savestates.md; the snapshot inside is hex.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tape/tape.h"

// The first line: "#! tavrona-state 1".
constexpr int SAVESTATE_FORMAT = 1;
// A savestate file's bytes at most: a whole-game tape of the longest kind
// plus a snapshot of a full pool, hex.
constexpr int64_t SAVESTATE_MAX_BYTES = TAPE_MAX_BYTES + 8 * 1024 * 1024;

struct SAVESTATE {
    std::string game;  // the version that wrote it
    int64_t tick = 0;  // the snapshot is the game right after this tick
    uint64_t state = 0;
    std::vector<uint8_t> snapshot;  // core/snapshot.h
    std::string tape;               // a format-1 tape that plays ticks 1..tick
};

// The text of a tape that plays exactly ticks 1..tick of `tape`, with the
// checkpoints given (those before tick) and one at tick itself, of `state`.
std::string TapePrefix(const TAPE& tape, int64_t tick, const std::vector<TAPECHECK>& checks,
                       uint64_t state);

struct GAMEPARTS;
// The game `parts` holds, right after tick `tick` of `tape`, as a state:
// the version, the checksum, the snapshot and the tape's prefix to there
// with the checkpoints `checks`.
SAVESTATE TakeSaveState(const GAMEPARTS& parts, int64_t tick, const TAPE& tape,
                        const std::vector<TAPECHECK>& checks);

// Whether `tape` sends the keys `way` sends, at the same ticks, up to tick
// `tick` and plays that far: a play of it may go on from a state whose tape is `way`.
bool LeadsToState(const TAPE& tape, const TAPE& way, int64_t tick);

std::string SaveStateText(const SAVESTATE& s);
// False with *error ("NAME:LINE: reason" or "NAME: reason") when the text is
// not a whole savestate of this format: a damaged or edited file (its digest
// no longer fits), a snapshot that is not whole or does not give its state,
// a tape that does not read or does not reach the tick.
bool ReadSaveState(const std::string& text, SAVESTATE* s, std::string* error,
                   const std::string& name = "state");

// Written beside PATH, flushed and renamed over it; a PATH that is there
// and not a regular file is refused. False with *error on any failure,
// PATH then as it was.
bool WriteSaveStateFile(const std::string& path, const SAVESTATE& s, std::string* error);
bool ReadSaveStateFile(const std::string& path, SAVESTATE* s, std::string* error);
