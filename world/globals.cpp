/*
 * Trades the live blink, picture and pool globals for a kept set.
 */
#include "world/globals.h"

#include <utility>

#include "world/game.h"

void SwapWorldGlobals(WORLDGLOBALS& kept) {
    std::swap(blinkPhase, kept.blinkPhase);
    std::swap(blinkCounter, kept.blinkCounter);
    std::swap(blinkStep, kept.blinkStep);
    CBimlo::SwapPicture(kept.picture);
    // Read before UsePool replaces it.
    const int pool = CObject::PoolInUse();
    CObject::UsePool(kept.pool);
    kept.pool = pool;
}
