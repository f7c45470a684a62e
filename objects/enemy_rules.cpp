/*
 * Passes a harmful touch to the other object's OnHit, which decides what damage does.
 */
#include "objects/enemy_rules.h"

void HurtHeroOnContact(CObject* self, CObject* other, int side) {
    if (self->state != STATE_ALIVE) return;
    if (other->kind == KIND_HERO && (side == SIDE_LATERAL || side == SIDE_BOTTOM)) {
        other->OnHit(self, HIT_DAMAGE);
    }
}
