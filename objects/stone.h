// Inert scenery tile.
#pragma once

#include "objects/object.h"

// Overrides only the picture and the field walk, so updates, contacts and hits keep CObject's own
// behaviour.
class CStone : public CObject {
public:
    CStone(CGame* game, int x, int y);

    const uint32_t* GetFrame(bool* flipX, bool* flipY) override;
    int32_t WalkFields(CFieldWalk& w) override;
};
static_assert(sizeof(CStone) <= OBJECT_SLOT_SIZE, "CStone must fit a pool slot");
