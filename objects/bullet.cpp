#include "objects/bullet.h"

#include "graphics/sprites.h"
#include "world/checksum.h"
#include "world/game.h"

CBullet::CBullet(CGame* game, int x, int y, bool leftward)
    : CObject(game, KIND_BULLET, x, y, 8, 8, 0) {
    vx = leftward ? -10 : 10;
}

const uint32_t* CBullet::GetFrame(bool* flipX, bool* flipY) {
    *flipX = false;
    *flipY = false;
    return SpriteFrame(SPR_BULLET, frame);
}

void CBullet::Update() {
    frame = (frame + 1) % 4;
    ApplyGravity(this);
    const int r = game->MoveObject(this, vx, vy);
    if (r & MOVE_BLOCKED_X) state = STATE_DEAD;
    if (r & MOVE_BLOCKED_Y) {
        if (vy > 0) {
            vy = -8;
        } else {
            state = STATE_DEAD;
        }
    }
}

void CBullet::OnCollide(CObject* other, int, bool) {
    // No check of our own state: once spent, the bullet is no longer blocked and
    // strikes every further live enemy along the same step.
    if (other->kind == KIND_ENEMY && other->state == STATE_ALIVE) {
        other->OnHit(this, HIT_DAMAGE);
        state = STATE_DEAD;
    }
}

int32_t CBullet::WalkFields(CFieldWalk& w) {
    w.Int32(frame);
    return CLASS_BULLET;
}
