#include "objects/clipdemon.h"

#include "graphics/sprites.h"
#include "sound/soundman.h"
#include "world/checksum.h"
#include "world/game.h"

namespace {

constexpr int CLIP_REST_TICKS = 30;
constexpr int CLIP_TRAVEL = 25;  // hidden: the top edge just below the pipe's rim

}  // namespace

CClipDemon::CClipDemon(CGame* game, int x, int y)
    : CObject(game, KIND_ENEMY, x + 8, y + 8, 16, 24, -1), topY(y + 8) {}

const uint32_t* CClipDemon::GetFrame(bool* flipX, bool* flipY) {
    *flipX = false;
    *flipY = false;
    return SpriteFrame(SPR_CLIP_DEMON, frame);
}

void CClipDemon::Update() {
    if (++ticks >= 5) {
        frame = frame == 0 ? 1 : 0;
        ticks = 0;
    }
    cycleTicks += 1;
    if (vy != 0) {
        game->MoveObject(this, 0, vy);
        if (y == topY || y == topY + CLIP_TRAVEL) {
            vy = 0;
            cycleTicks = 0;
        }
    } else if (cycleTicks == CLIP_REST_TICKS) {
        cycleTicks = 0;
        vy = y == topY ? 1 : -1;
    }
}

// Nothing stops the plant, so it always reaches both ends of its travel exactly.
bool CClipDemon::IsBlockedBy(CObject*) {
    return false;
}

void CClipDemon::OnCollide(CObject* other, int, bool) {
    // No safe side, not even the top: landing on the plant hurts too.
    if (other->kind == KIND_HERO) other->OnHit(this, HIT_DAMAGE);
}

void CClipDemon::OnHit(CObject*, int how) {
    // No life check, like its contacts: every damaging hit counts.
    if (how != HIT_DAMAGE) return;
    game->PlayEffect(SOUND_KILL_DEMON);
    state = STATE_DEAD;  // gone at once, no falling
}

int32_t CClipDemon::WalkFields(CFieldWalk& w) {
    w.Int32(frame);
    w.Int32(ticks);
    w.Int32(cycleTicks);
    w.Int32(topY);
    return CLASS_CLIPDEMON;
}
