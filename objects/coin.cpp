#include "objects/coin.h"

#include "graphics/sprites.h"
#include "sound/soundman.h"
#include "world/checksum.h"
#include "world/game.h"

namespace {

// Frames of a launched coin: full face, edge-on, thin line.
constexpr int COIN_FACE = 3;
constexpr int COIN_EDGE = 4;
constexpr int COIN_LINE = 5;
constexpr int COIN_FALL_LIMIT = 10;

}  // namespace

CCoin::CCoin(CGame* game, int x, int y) : CObject(game, KIND_ITEM, x, y, 16, 16, 1), homeY(y) {}

const uint32_t* CCoin::GetFrame(bool* flipX, bool* flipY) {
    *flipX = false;
    *flipY = false;
    return SpriteFrame(SPR_COIN, spinFrame != 0 ? spinFrame : blinkPhase);
}

void CCoin::Update() {
    // A resting coin only blinks, and the blink is the game's shared phase.
    if (spinFrame == 0) return;

    if (spinFrame == COIN_FACE) {
        spinFrame = COIN_EDGE;
        spinRising = true;
    } else if (spinFrame == COIN_EDGE) {
        spinFrame = spinRising ? COIN_LINE : COIN_FACE;
    } else {
        spinFrame = COIN_EDGE;
        spinRising = false;
    }

    vy += 1;
    if (vy > COIN_FALL_LIMIT) vy = COIN_FALL_LIMIT;
    if (vy != 0) game->MoveObject(this, 0, vy);
    if (y > homeY) state = STATE_DEAD;
}

bool CCoin::IsBlockedBy(CObject*) {
    return false;
}

void CCoin::OnHit(CObject*, int) {
    // A launched coin was counted when it left the block.
    if (state == STATE_DYING) return;
    game->PlayEffect(SOUND_COIN);
    state = STATE_DEAD;
}

void CCoin::Pop() {
    game->PlayEffect(SOUND_COIN);
    vy = -9;
    spinFrame = COIN_FACE;
    state = STATE_DYING;
}

int32_t CCoin::WalkFields(CFieldWalk& w) {
    w.Int32(homeY);
    w.Int32(spinFrame);
    w.Bool(spinRising);
    return CLASS_COIN;
}
