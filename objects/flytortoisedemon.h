// The winged tortoise: hops along; a stomp takes its wings.
#pragma once

#include "objects/object.h"

class CFlyTortoiseDemon : public CObject {
public:
    int32_t frame = 0;  // wing beat 0 or 1
    int32_t ticks = 0;
    bool facingRight = false;

    CFlyTortoiseDemon(CGame* game, int x, int y);

    const uint32_t* GetFrame(bool* flipX, bool* flipY) override;
    void Update() override;
    void OnCollide(CObject* other, int side, bool isMover) override;
    void OnHit(CObject* by, int how) override;
    int32_t WalkFields(CFieldWalk& w) override;
};
static_assert(sizeof(CFlyTortoiseDemon) <= OBJECT_SLOT_SIZE,
              "CFlyTortoiseDemon must fit a pool slot");
