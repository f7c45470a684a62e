// A walking enemy with a shell that can be stomped into it, kicked and slid.
#pragma once

#include "objects/object.h"
#include "objects/shell.h"

class CTortoiseDemon : public CObject {
public:
    int32_t frame = 0;  // 0, 1 walking; SHELL_FRAME in the shell
    int32_t ticks = 0;
    bool facingRight = false;
    bool kickReady = false;

    CTortoiseDemon(CGame* game, int x, int y);

    const uint32_t* GetFrame(bool* flipX, bool* flipY) override;
    void Update() override;
    bool IsBlockedBy(CObject* other) override;
    void OnCollide(CObject* other, int side, bool isMover) override;
    void OnHit(CObject* by, int how) override;
    int32_t WalkFields(CFieldWalk& w) override;
};
static_assert(sizeof(CTortoiseDemon) <= OBJECT_SLOT_SIZE, "CTortoiseDemon must fit a pool slot");
