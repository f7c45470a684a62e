/*
 * Shares the rise, the fall and the collection of power-ups. StartRise stores the starting y,
 * which FinishRise and PowerUpBlockedBy read until the rise ends and it becomes 0.
 */
#include "objects/powerup_rules.h"

#include "objects/bimlo.h"
#include "sound/soundman.h"
#include "world/game.h"

namespace {

constexpr int RISE_HEIGHT = 16;

}  // namespace

void StartRise(CObject* item, int32_t* riseFromY) {
    item->game->PlayEffect(SOUND_FLOWER_RISE);
    *riseFromY = item->y;
    item->vy = -1;
}

bool FinishRise(const CObject* item, int32_t* riseFromY) {
    // The match is exact, which works because the item climbs one pixel a tick: from 100 it ends
    // at 84.
    if (*riseFromY - item->y != RISE_HEIGHT) return false;
    *riseFromY = 0;
    return true;
}

void Fall(CObject* item, int step, int limit) {
    item->vy += step;
    if (item->vy > limit) item->vy = limit;
}

bool PowerUpBlockedBy(int32_t riseFromY, const CObject* other) {
    if (riseFromY != 0) return false;
    return other != nullptr && other->kind == KIND_BLOCK;
}

void CollectPowerUp(CObject* item, CObject* by, bool star) {
    item->game->PlayEffect(SOUND_EAT_FLOWER);
    // The item is used up even when by is not a hero.
    item->state = STATE_DEAD;
    // Only the hero touches items; anything else has nothing to receive.
    if (by == nullptr || by->kind != KIND_HERO) return;
    CBimlo* hero = static_cast<CBimlo*>(by);
    if (star) {
        hero->StarPower();
    } else {
        hero->PowerUp();
    }
}
