/*
 * Moves a struck block up and later back, and creates what it releases. BumpBlock starts a count
 * that the caller keeps; ReturnFromBump advances it once a call until the block is home. The
 * release functions hand new objects to the game.
 */
#include "objects/bump_rules.h"

#include "objects/bimlo.h"
#include "objects/coin.h"
#include "objects/flower.h"
#include "objects/fungus.h"
#include "world/game.h"

namespace {

constexpr int BUMP_HEIGHT = 4;
constexpr int BUMP_RETURN_TICKS = 3;

}  // namespace

void BumpBlock(CObject* block, int32_t* bumpTicks) {
    block->game->MoveObject(block, 0, -BUMP_HEIGHT);
    *bumpTicks = 0;
}

void ReturnFromBump(CObject* block, int32_t homeY, int32_t* bumpTicks) {
    if (block->y == homeY) return;
    *bumpTicks += 1;
    // With homeY 100 the block waits at 96, then moves by 100 - 96 = 4.
    if (*bumpTicks == BUMP_RETURN_TICKS) block->game->MoveObject(block, 0, homeY - block->y);
}

void BumpEnemy(CObject* block, CObject* other, bool isMover) {
    if (!isMover) return;
    if (other->kind == KIND_ENEMY && other->state == STATE_ALIVE) other->OnHit(block, HIT_BUMP);
}

bool BlowIsBig(const CObject* by) {
    // The kind test must come before the cast to CBimlo.
    return by != nullptr && by->kind == KIND_HERO && static_cast<const CBimlo*>(by)->IsBig();
}

void ReleasePowerUp(CObject* block, const CObject* by) {
    CGame* game = block->game;
    if (BlowIsBig(by)) {
        game->AddObject(new CFlower(game, block->x, block->y));
    } else {
        game->AddObject(new CFungus(game, block->x, block->y));
    }
}

void ReleaseCoin(CObject* block) {
    CGame* game = block->game;
    CCoin* coin = new CCoin(game, block->x, block->y - 16);
    game->AddObject(coin);
    coin->Pop();
}
