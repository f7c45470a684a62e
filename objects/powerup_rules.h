// Rules shared by the three power-ups: rising out of the block that released
// them, falling, and being collected by the hero.
#pragma once

#include <cstdint>

#include "objects/object.h"

// Plays the rising sound and starts the one-pixel-a-tick climb from y.
void StartRise(CObject* item, int32_t* riseFromY);

// True in the update that finds the item a full tile above where it began;
// the rise is then over (riseFromY = 0) and the caller sets off its own way.
bool FinishRise(const CObject* item, int32_t* riseFromY);

// Gravity as every power-up applies it: vy grows by step up to limit.
void Fall(CObject* item, int step, int limit);

// After the rise only blocks stop a moving power-up; while rising nothing does.
bool PowerUpBlockedBy(int32_t riseFromY, const CObject* other);

// The hero takes the item: grows one form, or gets star power.
void CollectPowerUp(CObject* item, CObject* by, bool star);
