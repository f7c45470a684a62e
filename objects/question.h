// A question block: a coin or a power-up per blow, then a used block.
#pragma once

#include "objects/brick.h"
#include "objects/object.h"

class CQuestion : public CObject {
public:
    int32_t homeY;
    int32_t bumpTicks = 0;
    int32_t content;

    CQuestion(CGame* game, int x, int y, int contentCode);

    const uint32_t* GetFrame(bool* flipX, bool* flipY) override;
    void Update() override;
    bool IsBlockedBy(CObject* other) override;
    void OnCollide(CObject* other, int side, bool isMover) override;
    void OnHit(CObject* by, int how) override;
    int32_t HashFields(CStateHash& h) const override;

    void Bump();
};
