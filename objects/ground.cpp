/*
 * Shows one fixed sprite in a 16 by 16 block and reports its class number without walking any
 * fields.
 */
#include "objects/ground.h"

#include "graphics/sprites.h"
#include "world/checksum.h"

CGround::CGround(CGame* game, int x, int y) : CObject(game, KIND_BLOCK, x, y, 16, 16, 0) {}

const uint32_t* CGround::GetFrame(bool* flipX, bool* flipY) {
    *flipX = false;
    *flipY = false;
    return SpriteFrame(SPR_GROUND, 0);
}

int32_t CGround::WalkFields(CFieldWalk& /*w*/) {
    return CLASS_GROUND;
}
