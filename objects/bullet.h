// The fire form's bouncing bullet.
#pragma once

#include "objects/object.h"

// Flies sideways under gravity in Update, bouncing upward off floors, and dies on a side or
// ceiling block or after striking a live enemy.
class CBullet : public CObject {
public:
    int32_t frame = 0;

    CBullet(CGame* game, int x, int y, bool leftward);

    const uint32_t* GetFrame(bool* flipX, bool* flipY) override;
    void Update() override;
    void OnCollide(CObject* other, int side, bool isMover) override;
    int32_t WalkFields(CFieldWalk& w) override;
};
static_assert(sizeof(CBullet) <= OBJECT_SLOT_SIZE, "CBullet must fit a pool slot");
