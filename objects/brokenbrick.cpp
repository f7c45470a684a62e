#include "objects/brokenbrick.h"

#include "graphics/sprites.h"
#include "world/checksum.h"
#include "world/game.h"

CBrokenBrick::CBrokenBrick(CGame* game, int x, int y, int vx, int vy)
    : CObject(game, KIND_BLOCK, x, y, 8, 8, 1) {
    this->vx = vx;
    this->vy = vy;
    // Born dying: nothing stops a piece, it falls out of the view.
    state = STATE_DYING;
}

const uint32_t* CBrokenBrick::GetFrame(bool* flipX, bool* flipY) {
    *flipX = false;
    *flipY = false;
    return SpriteFrame(SPR_DEBRIS, 0);
}

void CBrokenBrick::Update() {
    ApplyGravity(this);
    if (vx != 0 || vy != 0) game->MoveObject(this, vx, vy);
}

int32_t CBrokenBrick::WalkFields(CFieldWalk& /*w*/) {
    return CLASS_BROKENBRICK;
}
