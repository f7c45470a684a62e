/*
 * Runs a walking, resting or sliding enemy on fields its caller owns, with frame and vx together
 * giving the phase: frame 0 or 1 walks, SHELL_FRAME with vx 0 rests, and SHELL_FRAME with any
 * other vx slides. ShellOnHit puts the enemy into its shell, ShellOnCollide kicks it off or passes
 * damage on, and ShellUpdate moves it and wakes it again. Once state leaves STATE_ALIVE, contacts
 * and hits are ignored and only the movement goes on.
 */
#include "objects/shellmachine.h"

#include "objects/shell.h"
#include "sound/soundman.h"
#include "world/game.h"

namespace {

constexpr int SHELL_WAKE_TICKS = 100;
constexpr int SHELL_WALK_TICKS = 5;
constexpr int SHELL_SLIDE_SPEED = 10;

bool InShell(int32_t frame) {
    return frame == SHELL_FRAME;
}

}  // namespace

void ShellUpdate(CObject* self, int32_t& frame, int32_t& ticks, bool& facingRight) {
    if (InShell(frame)) {
        // Only a still shell counts towards waking up; sliding keeps it shut.
        if (self->state == STATE_ALIVE && self->vx == 0 && ++ticks >= SHELL_WAKE_TICKS) {
            frame = 0;
            ticks = 0;
            self->vx = -2;  // the beetle too wakes at the tortoise's pace
            facingRight = false;
        }
    } else if (++ticks >= SHELL_WALK_TICKS) {
        frame = frame == 0 ? 1 : 0;
        ticks = 0;
    }
    ApplyGravity(self);
    if (self->vx != 0 || self->vy != 0) {
        const int r = self->game->MoveObject(self, self->vx, self->vy);
        if (r & MOVE_BLOCKED_X) {
            if (InShell(frame)) self->game->PlayEffect(SOUND_BLOCK);
            self->vx = -self->vx;
            facingRight = !facingRight;
        }
        if (r & MOVE_BLOCKED_Y) self->vy = 0;
    }
}

bool ShellIsBlockedBy(const CObject* self, int32_t frame, const CObject* other, bool bulletProof) {
    if (self->state != STATE_ALIVE || other == nullptr || other->kind == KIND_ITEM) return false;
    // A sliding shell has to pass through enemies instead of turning round at them; ShellOnCollide
    // deals them the damage.
    if (InShell(frame) && self->vx != 0 && other->kind == KIND_ENEMY) return false;
    if (bulletProof && other->kind == KIND_BULLET) return false;
    return true;
}

void ShellOnCollide(CObject* self, int32_t frame, bool& kickReady, CObject* other, int side) {
    if (self->state != STATE_ALIVE) return;
    const bool hurtingSide = side == SIDE_LATERAL || side == SIDE_BOTTOM;
    if (InShell(frame) && self->vx == 0) {
        if (other->kind != KIND_HERO) return;
        // With the shell at x 100, a hero at 109 sends it left and one at 108 sends it right.
        if (kickReady) {
            self->game->PlayEffect(SOUND_ATTACK_DEMON);
            // Away from the hero: left when its left edge is right of our middle.
            self->vx = other->x > self->x + 8 ? -SHELL_SLIDE_SPEED : SHELL_SLIDE_SPEED;
        } else {
            // The stomp that stopped the shell arms it through this same contact.
            kickReady = true;
        }
    } else if (InShell(frame)) {
        if (hurtingSide && (other->kind == KIND_HERO || other->kind == KIND_ENEMY)) {
            other->OnHit(self, HIT_DAMAGE);
        }
    } else if (other->kind == KIND_HERO && hurtingSide) {
        other->OnHit(self, HIT_DAMAGE);
    }
}

void ShellOnHit(CObject* self, int32_t& frame, int32_t& ticks, bool& kickReady, CObject* by,
                int how, bool bulletProof) {
    if (self->state != STATE_ALIVE) return;
    switch (how) {
        case HIT_DAMAGE:
            if (bulletProof && by != nullptr && by->kind == KIND_BULLET) return;
            self->game->PlayEffect(SOUND_KILL_DEMON);
            frame = SHELL_FRAME;
            // From here on ShellIsBlockedBy answers false, so the body hops up and then drops
            // through the floor.
            self->state = STATE_DYING;
            self->vy = -10;
            self->vx = 2;
            self->layer = 1;
            break;
        case HIT_STOMP:
            // Leaving a resting shell alone keeps its wake count running and kickReady set, so the
            // contact can still kick it.
            if (InShell(frame) && self->vx == 0) return;
            self->game->PlayEffect(SOUND_ATTACK_DEMON);
            frame = SHELL_FRAME;
            self->vx = 0;
            self->vy = 0;
            // Walking uses the same counter, so a leftover 4 would wake the shell after 96 updates
            // instead of 100.
            ticks = 0;
            kickReady = false;
            break;
        case HIT_BUMP:
            if (by == nullptr || by->kind != KIND_BLOCK) return;
            self->game->PlayEffect(SOUND_ATTACK_DEMON);
            // A bumped shell hops and can be kicked at the first touch.
            frame = SHELL_FRAME;
            self->vy = -4;
            self->vx = 0;
            ticks = 0;
            kickReady = true;
            break;
        default: break;
    }
}
