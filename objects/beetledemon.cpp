/*
 * Hands a beetle's update, collisions and hits to the shared shell functions, which work on the
 * beetle's own frame, ticks, facingRight and kickReady; the class itself adds its body size, its
 * pictures and its bullet immunity.
 */
#include "objects/beetledemon.h"

#include "graphics/sprites.h"
#include "objects/shellmachine.h"
#include "world/checksum.h"

namespace {

// Bullets neither harm nor stop a beetle.
constexpr bool BULLET_PROOF = true;

}  // namespace

CBeetleDemon::CBeetleDemon(CGame* game, int x, int y) : CObject(game, KIND_ENEMY, x, y, 16, 16, 0) {
    // Starts out moving left, in step with facingRight being false.
    vx = -3;
}

const uint32_t* CBeetleDemon::GetFrame(bool* flipX, bool* flipY) {
    *flipX = facingRight;
    *flipY = false;
    // The art faces left, hence the mirroring while facingRight is set.
    return SpriteFrame(SPR_BEETLE_DEMON, frame);
}

void CBeetleDemon::Update() {
    ShellUpdate(this, frame, ticks, facingRight);
}

bool CBeetleDemon::IsBlockedBy(CObject* other) {
    return ShellIsBlockedBy(this, frame, other, BULLET_PROOF);
}

void CBeetleDemon::OnCollide(CObject* other, int side, bool) {
    ShellOnCollide(this, frame, kickReady, other, side);
}

void CBeetleDemon::OnHit(CObject* by, int how) {
    ShellOnHit(this, frame, ticks, kickReady, by, how, BULLET_PROOF);
}

int32_t CBeetleDemon::WalkFields(CFieldWalk& w) {
    w.Int32(frame);
    w.Int32(ticks);
    w.Bool(facingRight);
    w.Bool(kickReady);
    return CLASS_BEETLEDEMON;
}
