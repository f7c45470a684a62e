/*
 * Walks a demon left and right until a hit ends it in one of two ways. OnHit sets state and frame
 * together: a stomp leaves it squashed, damage or a block's bump throws it up. Update and GetFrame
 * read that pair to choose timer or gravity, and upright or flipped drawing.
 */
#include "objects/fungusdemon.h"

#include "graphics/sprites.h"
#include "objects/enemy_rules.h"
#include "sound/soundman.h"
#include "world/checksum.h"
#include "world/game.h"

namespace {

constexpr int FUNGUS_SQUASHED = 2;
constexpr int FUNGUS_WALK_TICKS = 5;
constexpr int FUNGUS_SQUASH_TICKS = 10;

}  // namespace

CFungusDemon::CFungusDemon(CGame* game, int x, int y) : CObject(game, KIND_ENEMY, x, y, 16, 16, 0) {
    vx = -2;
}

const uint32_t* CFungusDemon::GetFrame(bool* flipX, bool* flipY) {
    *flipX = false;
    // Only a knocked-out demon keeps frame 0 while dying; it falls upside down.
    *flipY = state == STATE_DYING && frame == 0;
    return SpriteFrame(SPR_FUNGUS_DEMON, frame);
}

void CFungusDemon::Update() {
    if (state == STATE_ALIVE) {
        if (++ticks >= FUNGUS_WALK_TICKS) {
            frame = frame == 0 ? 1 : 0;
            ticks = 0;
        }
    }
    if (state == STATE_DYING && frame == FUNGUS_SQUASHED) {
        // A squashed demon lies flat where it was, without gravity.
        if (++ticks >= FUNGUS_SQUASH_TICKS) state = STATE_DEAD;
    } else {
        ApplyGravity(this);
    }
    if (vx != 0 || vy != 0) {
        const int r = game->MoveObject(this, vx, vy);
        if (r & MOVE_BLOCKED_X) vx = -vx;
        // Without this, the fall speed would build up to its limit while the demon stands on the
        // ground.
        if (r & MOVE_BLOCKED_Y) vy = 0;
    }
}

void CFungusDemon::OnCollide(CObject* other, int side, bool) {
    HurtHeroOnContact(this, other, side);
}

void CFungusDemon::OnHit(CObject* by, int how) {
    if (state != STATE_ALIVE) return;
    if (how == HIT_STOMP) {
        game->PlayEffect(SOUND_ATTACK_DEMON);
        frame = FUNGUS_SQUASHED;
        state = STATE_DYING;
        vx = 0;
        vy = 0;
        // The walk leaves a count of 0 to 4 here; from 0 the squash lasts ten updates.
        ticks = 0;
        layer = 1;
        return;
    }
    // Only a block bumped from below knocks a demon out; other bumps are nothing.
    if (how == HIT_DAMAGE || (how == HIT_BUMP && by != nullptr && by->kind == KIND_BLOCK)) {
        game->PlayEffect(SOUND_KILL_DEMON);
        // Frame 0 makes GetFrame flip the sprite; a demon hit on walking frame 1 would otherwise
        // fall upright.
        frame = 0;
        state = STATE_DYING;
        // Gravity is added before the move, so the first step up is 8 pixels.
        vy = -10;
        vx = 2;
        layer = 1;
    }
}

int32_t CFungusDemon::WalkFields(CFieldWalk& w) {
    w.Int32(frame);
    w.Int32(ticks);
    return CLASS_FUNGUSDEMON;
}
