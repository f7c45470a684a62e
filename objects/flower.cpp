/*
 * Lifts the flower out of its block, then holds it still. The constructor starts the rise at one
 * pixel a tick, Update ends it after 16, and OnHit gives the power-up and marks the item dead.
 */
#include "objects/flower.h"

#include "graphics/sprites.h"
#include "objects/powerup_rules.h"
#include "world/checksum.h"
#include "world/game.h"

CFlower::CFlower(CGame* game, int x, int y) : CObject(game, KIND_ITEM, x, y, 16, 16, -1) {
    StartRise(this, &riseFromY);
}

const uint32_t* CFlower::GetFrame(bool* flipX, bool* flipY) {
    *flipX = false;
    *flipY = false;
    return SpriteFrame(SPR_FLOWER, frame);
}

void CFlower::Update() {
    frame = 1 - frame;
    // Once risen the flower has no gravity: it stays on top of its block.
    if (riseFromY != 0 && FinishRise(this, &riseFromY)) vy = 0;
    if (vy != 0) game->MoveObject(this, 0, vy);
}

bool CFlower::IsBlockedBy(CObject*) {
    // It starts inside the block, so a block must not stop it.
    return false;
}

void CFlower::OnHit(CObject* by, int) {
    CollectPowerUp(this, by, false);
}

int32_t CFlower::WalkFields(CFieldWalk& w) {
    w.Int32(riseFromY);
    w.Int32(frame);
    return CLASS_FLOWER;
}
