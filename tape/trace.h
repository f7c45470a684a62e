// The tick lines of `tavrona-replay --trace` (the end line is EndLine in
// tape/tape.h). The browser's tape page builds the same text, so both come
// from here.
#pragma once

#include <cstdint>
#include <string>

class CGame;

// "tick=N level=L scroll=S hero=... objects=K", without the newline.
std::string TraceLine(const CGame& game, int64_t tick);
