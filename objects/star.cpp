/*
 * Drives the star through two phases told apart by riseFromY: while it is nonzero the star climbs,
 * and once FinishRise clears it, Fall adds gravity and blocks turn the star round. Both phases
 * move through the same MoveObject call.
 */
#include "objects/star.h"

#include "graphics/sprites.h"
#include "objects/powerup_rules.h"
#include "world/checksum.h"
#include "world/game.h"

namespace {

constexpr int STAR_JUMP = -8;

}  // namespace

CStar::CStar(CGame* game, int x, int y) : CObject(game, KIND_ITEM, x, y, 16, 16, -1) {
    StartRise(this, &riseFromY);
}

const uint32_t* CStar::GetFrame(bool* flipX, bool* flipY) {
    *flipX = false;
    *flipY = false;
    return SpriteFrame(SPR_STAR, frame);
}

void CStar::Update() {
    frame = 1 - frame;
    if (riseFromY != 0) {
        // The first jump starts without gravity, so it goes higher than the bounces.
        if (FinishRise(this, &riseFromY)) {
            vy = STAR_JUMP;
            vx = 3;
        }
    } else {
        Fall(this, 1, 8);
    }
    if (vx != 0 || vy != 0) {
        const int r = game->MoveObject(this, vx, vy);
        if (r & MOVE_BLOCKED_X) vx = -vx;
        // Landing at vy 8 starts a new jump at -8; a ceiling met at -5 only stops the climb.
        if (r & MOVE_BLOCKED_Y) vy = vy > 0 ? STAR_JUMP : 0;
    }
}

bool CStar::IsBlockedBy(CObject* other) {
    return PowerUpBlockedBy(riseFromY, other);
}

void CStar::OnHit(CObject* by, int) {
    CollectPowerUp(this, by, true);
}

int32_t CStar::WalkFields(CFieldWalk& w) {
    w.Int32(riseFromY);
    w.Int32(frame);
    return CLASS_STAR;
}
