// The tortoise and the beetle are one machine: walking, a still shell that
// wakes up, a kicked shell sliding through enemies. These functions carry it,
// each taking the enemy and the fields it works on.
#pragma once

#include <cstdint>

#include "objects/object.h"

void ShellUpdate(CObject* self, int32_t& frame, int32_t& ticks, bool& facingRight);
bool ShellIsBlockedBy(const CObject* self, int32_t frame, const CObject* other, bool bulletProof);
void ShellOnCollide(CObject* self, int32_t frame, bool& kickReady, CObject* other, int side);
void ShellOnHit(CObject* self, int32_t& frame, int32_t& ticks, bool& kickReady, CObject* by,
                int how, bool bulletProof);
