/*
 * Hands one enemy's own fields to the shared shell functions, which change them in place, so the
 * state lives here and the rules live there. BULLET_PROOF goes to both the blocking test and the
 * hit, which must agree about bullets.
 */
#include "objects/tortoisedemon.h"

#include "graphics/sprites.h"
#include "objects/shellmachine.h"
#include "world/checksum.h"

namespace {

// A tortoise is knocked out by bullets like by any other damage.
constexpr bool BULLET_PROOF = false;

}  // namespace

// The body is 24 high, so starting at y + 8 puts its feet at y + 32, two 16-pixel tiles below y.
CTortoiseDemon::CTortoiseDemon(CGame* game, int x, int y)
    : CObject(game, KIND_ENEMY, x, y + 8, 16, 24, 0) {
    vx = -2;
}

const uint32_t* CTortoiseDemon::GetFrame(bool* flipX, bool* flipY) {
    *flipX = facingRight;
    *flipY = false;
    return SpriteFrame(SPR_TORTOISE_DEMON, frame);
}

void CTortoiseDemon::Update() {
    ShellUpdate(this, frame, ticks, facingRight);
}

bool CTortoiseDemon::IsBlockedBy(CObject* other) {
    return ShellIsBlockedBy(this, frame, other, BULLET_PROOF);
}

void CTortoiseDemon::OnCollide(CObject* other, int side, bool) {
    ShellOnCollide(this, frame, kickReady, other, side);
}

void CTortoiseDemon::OnHit(CObject* by, int how) {
    ShellOnHit(this, frame, ticks, kickReady, by, how, BULLET_PROOF);
}

int32_t CTortoiseDemon::WalkFields(CFieldWalk& w) {
    w.Int32(frame);
    w.Int32(ticks);
    w.Bool(facingRight);
    w.Bool(kickReady);
    return CLASS_TORTOISEDEMON;
}
