#include "objects/object.h"

CObject::CObject(CGame* game, int kind, int x, int y, int width, int height, int layer)
    : kind(kind),
      state(STATE_ALIVE),
      x(x),
      y(y),
      width(width),
      height(height),
      layer(layer),
      game(game),
      vx(0),
      vy(0) {}

CObject::~CObject() = default;

void CObject::Update() {}

bool CObject::IsBlockedBy(CObject* other) {
    return state == STATE_ALIVE && other != nullptr && other->kind != KIND_ITEM;
}

void CObject::OnCollide(CObject*, int, bool) {}

void CObject::OnHit(CObject*, int) {}
