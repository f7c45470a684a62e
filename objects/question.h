// A question block: a coin or a power-up per blow, then a used block.
#pragma once

#include "objects/object.h"

// What the level builder puts in a new question block (its contentCode); note that 3 is a
// single coin here but a star in a brick.
enum { QUESTION_USED = 0, QUESTION_POWERUP = 1, QUESTION_COINS = 2, QUESTION_COIN = 3 };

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
    int32_t WalkFields(CFieldWalk& w) override;

    void Bump();
};
static_assert(sizeof(CQuestion) <= OBJECT_SLOT_SIZE, "CQuestion must fit a pool slot");
