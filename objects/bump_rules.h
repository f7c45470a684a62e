// Rules shared by bricks and question blocks: the bump and its return, the
// bump felt by enemies on top, and what a blow releases.
#pragma once

#include <cstdint>

#include "objects/object.h"

// What a brick or question block still holds; n > 0 means n more coins.
enum { CONTENT_POWERUP = -1, CONTENT_STAR = -2 };

// Lifts the block 4 pixels (nothing stops it) and restarts the return count.
void BumpBlock(CObject* block, int32_t* bumpTicks);

// One tick of a raised block: back to rest in one move on the third tick.
void ReturnFromBump(CObject* block, int32_t homeY, int32_t* bumpTicks);

// A moving block knocks the live enemies it touches.
void BumpEnemy(CObject* block, CObject* other, bool isMover);

// True when the blow came from a hero that is not small.
bool BlowIsBig(const CObject* by);

// A flower for a big hero, a mushroom for a small one, inside the block.
void ReleasePowerUp(CObject* block, const CObject* by);

// A coin launched from the tile above the block.
void ReleaseCoin(CObject* block);
