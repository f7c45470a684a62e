/*
 * Builds a fixed block two ground tiles wide, drawn with one unflipped sprite and known by its
 * class number.
 */
#include "objects/pipetop.h"

#include "graphics/sprites.h"
#include "world/checksum.h"

CPipeTop::CPipeTop(CGame* game, int x, int y) : CObject(game, KIND_BLOCK, x, y, 32, 16, 0) {}

const uint32_t* CPipeTop::GetFrame(bool* flipX, bool* flipY) {
    *flipX = false;
    *flipY = false;
    return SpriteFrame(SPR_PIPE_TOP, 0);
}

int32_t CPipeTop::WalkFields(CFieldWalk& /*w*/) {
    return CLASS_PIPETOP;
}
