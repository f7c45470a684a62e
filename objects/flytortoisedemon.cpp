#include "objects/flytortoisedemon.h"

#include "graphics/sprites.h"
#include "objects/enemy_rules.h"
#include "objects/tortoisedemon.h"
#include "sound/soundman.h"
#include "world/checksum.h"
#include "world/game.h"

CFlyTortoiseDemon::CFlyTortoiseDemon(CGame* game, int x, int y)
    : CObject(game, KIND_ENEMY, x, y + 8, 16, 24, 0) {
    vx = -2;
}

const uint32_t* CFlyTortoiseDemon::GetFrame(bool* flipX, bool* flipY) {
    *flipX = facingRight;
    *flipY = false;
    return SpriteFrame(SPR_FLY_TORTOISE_DEMON, frame);
}

void CFlyTortoiseDemon::Update() {
    if (++ticks >= 5) {
        frame = frame == 0 ? 1 : 0;
        ticks = 0;
    }
    // Light gravity and a capped fall give the long, floaty hops.
    vy += 1;
    if (vy > 10) vy = 10;
    if (vx != 0 || vy != 0) {
        const int r = game->MoveObject(this, vx, vy);
        if (r & MOVE_BLOCKED_X) {
            vx = -vx;
            facingRight = !facingRight;
        }
        if (r & MOVE_BLOCKED_Y) vy = vy > 0 ? -10 : 0;
    }
}

void CFlyTortoiseDemon::OnCollide(CObject* other, int side, bool) {
    HurtHeroOnContact(this, other, side);
}

void CFlyTortoiseDemon::OnHit(CObject* by, int how) {
    if (state != STATE_ALIVE || (how != HIT_DAMAGE && how != HIT_STOMP)) return;
    game->PlayEffect(how == HIT_DAMAGE ? SOUND_KILL_DEMON : SOUND_ATTACK_DEMON);
    state = STATE_DEAD;
    // The walker takes over our exact box: its constructor expects a map
    // cell's corner and adds 8, so it would otherwise start inside the ground.
    CTortoiseDemon* walker = new CTortoiseDemon(game, x, y - 8);
    if (how == HIT_DAMAGE) walker->OnHit(by, how);
    game->AddObject(walker);
}

int32_t CFlyTortoiseDemon::WalkFields(CFieldWalk& w) {
    w.Int32(frame);
    w.Int32(ticks);
    w.Bool(facingRight);
    return CLASS_FLYTORTOISEDEMON;
}
