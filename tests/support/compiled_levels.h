// The level table as the program compiled it before the level files.
#pragma once

#include <cstdint>

#include "world/levels.h"

extern const int32_t compiledLevelCount;
// The records in playing order, one block of integers.
extern const LEVELMAP compiledLevelMaps[];
