// The plain walking enemy.
#pragma once

#include "objects/object.h"

// Walks until hit; OnHit then picks a squash or a knock-out, and Update plays it out.
class CFungusDemon : public CObject {
public:
    int32_t frame = 0;  // 0, 1 walking; 2 squashed
    // Counts toward the next walk frame while alive, toward removal once squashed.
    int32_t ticks = 0;

    CFungusDemon(CGame* game, int x, int y);

    const uint32_t* GetFrame(bool* flipX, bool* flipY) override;
    void Update() override;
    void OnCollide(CObject* other, int side, bool isMover) override;
    void OnHit(CObject* by, int how) override;
    int32_t WalkFields(CFieldWalk& w) override;
};
static_assert(sizeof(CFungusDemon) <= OBJECT_SLOT_SIZE, "CFungusDemon must fit a pool slot");
