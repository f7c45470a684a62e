/*
 * Gives a 32 by 16 block its picture and class number; it has no fields for WalkFields to pass on.
 */
#include "objects/pipebody.h"

#include "graphics/sprites.h"
#include "world/checksum.h"

CPipeBody::CPipeBody(CGame* game, int x, int y) : CObject(game, KIND_BLOCK, x, y, 32, 16, 0) {}

const uint32_t* CPipeBody::GetFrame(bool* flipX, bool* flipY) {
    *flipX = false;
    *flipY = false;
    return SpriteFrame(SPR_PIPE_BODY, 0);
}

int32_t CPipeBody::WalkFields(CFieldWalk& /*w*/) {
    return CLASS_PIPEBODY;
}
