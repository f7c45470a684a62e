// A tape written again in format 1: the header and the game line, the tape's
// own lines byte for byte, a checkpoint after every hundredth tick (a step
// running across one is cut there: a step whose keys are the ones held sends
// nothing, so the cut plays the same) and the end line. Old "#!" lines are
// left out, so stamping a stamped tape gives the same tape.
#pragma once

#include <string>

#include "tape/tape.h"
#include "tape/tape_runner.h"

// Plays the tape through a CTapeRunner over `keys` and `tick` into `game`,
// which must be fresh. False with a reason when the tick stopped, or when
// the stamped tape would be more than the reader takes (TAPE_MAX_BYTES,
// TAPE_MAX_STEPS): what it writes always reads and verifies.
bool StampTape(const TAPE& tape, const CTapeText& text, const CGame& game,
               const CTapeRunner::KEYS& keys, const CTapeRunner::TICK& tick, std::string* out,
               std::string* error);
