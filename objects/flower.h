// The flower power-up: rises out of its block and stays.
#pragma once

#include "objects/object.h"

class CFlower : public CObject {
public:
    int32_t riseFromY;
    int32_t frame = 0;

    CFlower(CGame* game, int x, int y);

    const uint32_t* GetFrame(bool* flipX, bool* flipY) override;
    void Update() override;
    bool IsBlockedBy(CObject* other) override;
    void OnHit(CObject* by, int how) override;
    int32_t WalkFields(CFieldWalk& w) override;
};
static_assert(sizeof(CFlower) <= OBJECT_SLOT_SIZE, "CFlower must fit a pool slot");
