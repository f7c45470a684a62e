// A coin: resting in the level (collected on touch) or launched by a block.
#pragma once

#include "objects/object.h"

class CCoin : public CObject {
public:
    int32_t homeY;
    int32_t spinFrame = 0;  // 0 resting; 3, 4, 5 launched
    bool spinRising = false;

    CCoin(CGame* game, int x, int y);

    const uint32_t* GetFrame(bool* flipX, bool* flipY) override;
    void Update() override;
    bool IsBlockedBy(CObject* other) override;
    void OnHit(CObject* by, int how) override;
    int32_t WalkFields(CFieldWalk& w) override;

    void Pop();
};
static_assert(sizeof(CCoin) <= OBJECT_SLOT_SIZE, "CCoin must fit a pool slot");
