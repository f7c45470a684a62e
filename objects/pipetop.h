// Inert scenery tile.
#pragma once

#include "objects/object.h"

// Adds no data to CObject and reacts to nothing; just its sprite and class number are its own.
class CPipeTop : public CObject {
public:
    CPipeTop(CGame* game, int x, int y);

    const uint32_t* GetFrame(bool* flipX, bool* flipY) override;
    int32_t WalkFields(CFieldWalk& w) override;
};
static_assert(sizeof(CPipeTop) <= OBJECT_SLOT_SIZE, "CPipeTop must fit a pool slot");
