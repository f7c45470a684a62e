// Inert scenery tile.
#pragma once

#include "objects/object.h"

// Takes the empty Update, OnCollide and OnHit of CObject, so ticks, contacts and blows change
// nothing.
class CPipeBody : public CObject {
public:
    CPipeBody(CGame* game, int x, int y);

    const uint32_t* GetFrame(bool* flipX, bool* flipY) override;
    int32_t WalkFields(CFieldWalk& w) override;
};
static_assert(sizeof(CPipeBody) <= OBJECT_SLOT_SIZE, "CPipeBody must fit a pool slot");
