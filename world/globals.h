// What a world keeps outside its CGame: the blink phase and its counters
// (world/game.cpp), the hero's picture phases (objects/bimlo.cpp) and the
// object pool its objects come from. They belong to the one world being
// stepped; a second world in the same process (a ghost) keeps its own set
// here and swaps it in around each of its calls, so that the other plays
// exactly as it would alone. A new such global joins this list.
#pragma once

#include <cstdint>

#include "objects/bimlo.h"

struct WORLDGLOBALS {
    int32_t blinkPhase = 0;
    int32_t blinkCounter = 0;
    int32_t blinkStep = 0;
    CBimlo::PICTURE picture = CBimlo::FreshPicture();
    int pool = 0;
};

// Exchanges `kept` with the values in place: called twice, it puts them back.
void SwapWorldGlobals(WORLDGLOBALS& kept);

// A second world's globals in place for as long as it lives.
class CWorldScope {
public:
    explicit CWorldScope(WORLDGLOBALS& kept) : kept(kept) { SwapWorldGlobals(kept); }
    ~CWorldScope() { SwapWorldGlobals(kept); }
    CWorldScope(const CWorldScope&) = delete;
    CWorldScope& operator=(const CWorldScope&) = delete;

private:
    WORLDGLOBALS& kept;
};
