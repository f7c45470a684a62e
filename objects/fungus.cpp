/*
 * Raises the mushroom out of its block, then slides it under gravity. A nonzero riseFromY marks
 * the rise; when FinishRise clears it, Update starts the slide and IsBlockedBy begins to heed
 * blocks.
 */
#include "objects/fungus.h"

#include "graphics/sprites.h"
#include "objects/powerup_rules.h"
#include "world/checksum.h"
#include "world/game.h"

CFungus::CFungus(CGame* game, int x, int y) : CObject(game, KIND_ITEM, x, y, 16, 16, -1) {
    StartRise(this, &riseFromY);
}

const uint32_t* CFungus::GetFrame(bool* flipX, bool* flipY) {
    *flipX = false;
    *flipY = false;
    return SpriteFrame(SPR_FUNGUS, 0);
}

void CFungus::Update() {
    if (riseFromY != 0) {
        // Tested before the move, so a climb from y 100 ends exactly at 84, and gravity waits for
        // the next tick.
        if (FinishRise(this, &riseFromY)) {
            vy = 0;
            vx = 3;
        }
    } else {
        Fall(this, 2, 20);
    }
    if (vx != 0 || vy != 0) {
        const int r = game->MoveObject(this, vx, vy);
        if (r & MOVE_BLOCKED_X) vx = -vx;
        if (r & MOVE_BLOCKED_Y) vy = 0;
    }
}

bool CFungus::IsBlockedBy(CObject* other) {
    return PowerUpBlockedBy(riseFromY, other);
}

void CFungus::OnHit(CObject* by, int) {
    CollectPowerUp(this, by, false);
}

int32_t CFungus::WalkFields(CFieldWalk& w) {
    w.Int32(riseFromY);
    return CLASS_FUNGUS;
}
