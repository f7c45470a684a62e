// Contact rules shared by several enemy classes.
#pragma once

#include "objects/object.h"

// A live walker hurts the hero on contact, except when the hero comes down on
// its top: that contact is the hero's stomp, delivered by the hero itself.
void HurtHeroOnContact(CObject* self, CObject* other, int side);
