// The star: rises out of its block, then bounces away.
#pragma once

#include "objects/object.h"

class CStar : public CObject {
public:
    int32_t riseFromY;
    int32_t frame = 0;

    CStar(CGame* game, int x, int y);

    const uint32_t* GetFrame(bool* flipX, bool* flipY) override;
    void Update() override;
    bool IsBlockedBy(CObject* other) override;
    void OnHit(CObject* by, int how) override;
    int32_t WalkFields(CFieldWalk& w) override;
};
static_assert(sizeof(CStar) <= OBJECT_SLOT_SIZE, "CStar must fit a pool slot");
