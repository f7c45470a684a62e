// Inert scenery tile.
#pragma once

#include "objects/object.h"

// Overrides neither Update nor OnHit, so it never moves itself and blows leave it unchanged.
class CGround : public CObject {
public:
    CGround(CGame* game, int x, int y);

    const uint32_t* GetFrame(bool* flipX, bool* flipY) override;
    int32_t WalkFields(CFieldWalk& w) override;
};
static_assert(sizeof(CGround) <= OBJECT_SLOT_SIZE, "CGround must fit a pool slot");
