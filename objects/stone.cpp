/*
 * Supplies a 16 by 16 block with one fixed picture; WalkFields visits nothing, as stone adds no
 * fields.
 */
#include "objects/stone.h"

#include "graphics/sprites.h"
#include "world/checksum.h"

CStone::CStone(CGame* game, int x, int y) : CObject(game, KIND_BLOCK, x, y, 16, 16, 0) {}

const uint32_t* CStone::GetFrame(bool* flipX, bool* flipY) {
    *flipX = false;
    *flipY = false;
    return SpriteFrame(SPR_STONE, 0);
}

int32_t CStone::WalkFields(CFieldWalk& /*w*/) {
    return CLASS_STONE;
}
