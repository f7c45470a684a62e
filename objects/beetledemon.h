// The beetle: the tortoise's shell machine in a 16 x 16 body, immune to bullets.
#pragma once

#include "objects/object.h"
#include "objects/shell.h"

class CBeetleDemon : public CObject {
public:
    int32_t frame = 0;  // 0, 1 walking; SHELL_FRAME in the shell
    int32_t ticks = 0;
    bool facingRight = false;
    bool kickReady = false;

    CBeetleDemon(CGame* game, int x, int y);

    const uint32_t* GetFrame(bool* flipX, bool* flipY) override;
    void Update() override;
    bool IsBlockedBy(CObject* other) override;
    void OnCollide(CObject* other, int side, bool isMover) override;
    void OnHit(CObject* by, int how) override;
    int32_t WalkFields(CFieldWalk& w) override;
};
static_assert(sizeof(CBeetleDemon) <= OBJECT_SLOT_SIZE, "CBeetleDemon must fit a pool slot");
