// The mushroom power-up: rises out of its block, then slides.
#pragma once

#include "objects/object.h"

class CFungus : public CObject {
public:
    int32_t riseFromY;

    CFungus(CGame* game, int x, int y);

    const uint32_t* GetFrame(bool* flipX, bool* flipY) override;
    void Update() override;
    bool IsBlockedBy(CObject* other) override;
    void OnHit(CObject* by, int how) override;
    int32_t WalkFields(CFieldWalk& w) override;
};
static_assert(sizeof(CFungus) <= OBJECT_SLOT_SIZE, "CFungus must fit a pool slot");
