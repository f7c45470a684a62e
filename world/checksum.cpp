#include "world/checksum.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "objects/bimlo.h"
#include "world/game.h"

void CStateHash::Int32(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void CStateHash::Int64(int64_t v) {
    const uint64_t u = static_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void CStateHash::Ref(const CObject* o) {
    int32_t index = 0;
    for (const CObject* each : game.objects) {
        if (o != nullptr && each == o) {
            Int32(index);
            return;
        }
        ++index;
    }
    Int32(-1);
}

uint64_t CStateHash::Digest() const {
    return XXH64(bytes.data(), bytes.size(), 0);
}

uint64_t StateChecksum(const CGame& game) {
    CStateHash h(game);
    h.Int32(game.levelIndex);
    h.Int32(game.scrollX);
    h.Int32(game.nextColumn);
    h.Int32(blinkPhase);
    h.Int32(blinkCounter);
    h.Int32(blinkStep);
    h.Ref(game.hero);
    h.Int64(static_cast<int64_t>(game.objects.size()));
    for (const CObject* o : game.objects) {
        h.Int32(o->kind);
        h.Int32(o->state);
        h.Int32(o->x);
        h.Int32(o->y);
        h.Int32(o->width);
        h.Int32(o->height);
        h.Int32(o->vx);
        h.Int32(o->vy);
        h.Int32(o->layer);
        // The class's own fields, then which class it is.
        h.Int32(o->HashFields(h));
    }
    return h.Digest();
}

std::string StateHex(uint64_t state) {
    static const char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i) {
        text[i] = digits[state & 0xF];
        state >>= 4;
    }
    return text;
}
