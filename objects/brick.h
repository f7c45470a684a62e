// A brick: bumps, breaks for a big hero, or releases what it holds.
#pragma once

#include "objects/object.h"

// What the level builder puts in a new brick (its contentCode).
enum { BRICK_PLAIN = 0, BRICK_POWERUP = 1, BRICK_COINS = 2, BRICK_STAR = 3 };

class CBrick : public CObject {
public:
    int32_t homeY;
    int32_t bumpTicks = 0;
    int32_t content;

    CBrick(CGame* game, int x, int y, int contentCode);

    const uint32_t* GetFrame(bool* flipX, bool* flipY) override;
    void Update() override;
    bool IsBlockedBy(CObject* other) override;
    void OnCollide(CObject* other, int side, bool isMover) override;
    void OnHit(CObject* by, int how) override;
    int32_t WalkFields(CFieldWalk& w) override;
};
static_assert(sizeof(CBrick) <= OBJECT_SLOT_SIZE, "CBrick must fit a pool slot");
