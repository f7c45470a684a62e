// Tapes: text files of key states, one instruction per line, "COUNT KEYS",
// KEYS being "-" or letters of U D L R W Q E. Blank lines and # comments are
// ignored.
#pragma once

#include <istream>
#include <string>
#include <vector>

struct TAPESTEP {
    int line;    // 1-based line in the tape
    int keys;    // key mask
    long count;  // ticks to run after the keys are sent
};

// Reads a whole tape. On a malformed line returns false with `error` set to
// "tape:LINE: reason".
bool ReadTape(std::istream& in, std::vector<TAPESTEP>* steps, std::string* error);

// The mask for a KEYS word, or -1 when it is not one.
int ParseKeys(const std::string& word, std::string* reason);
