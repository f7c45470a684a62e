// The snapping plant that rises out of a pipe and sinks back.
#pragma once

#include "objects/object.h"

// Cycles between topY and 25 pixels below it, one pixel a tick, with 30 ticks of rest at each end.
// vy tells travel from rest; cycleTicks restarts at every change between them.
class CClipDemon : public CObject {
public:
    int32_t frame = 0;
    int32_t ticks = 0;
    int32_t cycleTicks = 0;
    int32_t topY;

    CClipDemon(CGame* game, int x, int y);

    const uint32_t* GetFrame(bool* flipX, bool* flipY) override;
    void Update() override;
    bool IsBlockedBy(CObject* other) override;
    void OnCollide(CObject* other, int side, bool isMover) override;
    void OnHit(CObject* by, int how) override;
    int32_t WalkFields(CFieldWalk& w) override;
};
static_assert(sizeof(CClipDemon) <= OBJECT_SLOT_SIZE, "CClipDemon must fit a pool slot");
