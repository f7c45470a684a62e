// One of the four pieces of a broken brick; falls out of the view.
#pragma once

#include "objects/object.h"

class CBrokenBrick : public CObject {
public:
    CBrokenBrick(CGame* game, int x, int y, int vx, int vy);

    const uint32_t* GetFrame(bool* flipX, bool* flipY) override;
    void Update() override;
    int32_t WalkFields(CFieldWalk& w) override;
};
static_assert(sizeof(CBrokenBrick) <= OBJECT_SLOT_SIZE, "CBrokenBrick must fit a pool slot");
