/*
 * Lays a world out as one run of bytes in a CStateHash and hashes that run at the end. The world's
 * six numbers come first, then the hero as an index, the object count, and for each object nine
 * common values, its own fields and its class number. The order of these calls is part of the
 * format: moving one gives checksums that no longer match recorded ones.
 */
#include "world/checksum.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "objects/bimlo.h"
#include "world/game.h"

void CStateHash::Int32(int32_t v) {
    // Shifting, low byte first, fixes the layout whatever the machine's byte order: 258 becomes 2,
    // 1, 0, 0.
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
    for (const CObject* each : order) {
        if (o != nullptr && each == o) {
            Int32(index);
            return;
        }
        ++index;
    }
    Int32(-1);
}

namespace {

// Reads the fields into the hash; a bool is four bytes there, as it always was.
class CHashWalk final : public CFieldWalk {
public:
    explicit CHashWalk(CStateHash& h) : h(h) {}
    void Int32(int32_t& v) override { h.Int32(v); }
    void Bool(bool& v) override { h.Bool(v); }

private:
    CStateHash& h;
};

}  // namespace

void CStateHash::Fields(const CObject& o) {
    // The fields go in while the argument below is evaluated, so the number it returns lands after
    // them.
    CHashWalk walk(*this);
    // The walk only reads; the same list writes when a snapshot is restored.
    Int32(const_cast<CObject&>(o).WalkFields(walk));
}

uint64_t CStateHash::Digest() const {
    return XXH64(bytes.data(), bytes.size(), 0);
}

uint64_t StateChecksum(const CGame& game) {
    // The set itself, not its flat copy: the soak's faults change the set alone.
    const std::vector<CObject*> order(game.objects.begin(), game.objects.end());
    // The blink values are globals, shared by all games in the process.
    return StateChecksum(WORLDSTATE{game.levelIndex, game.scrollX, game.nextColumn, blinkPhase,
                                    blinkCounter, blinkStep, game.hero, &order});
}

uint64_t StateChecksum(const WORLDSTATE& world) {
    // h keeps only a reference to the order, so the vector must outlive it.
    CStateHash h(*world.order);
    h.Int32(world.levelIndex);
    h.Int32(world.scrollX);
    h.Int32(world.nextColumn);
    h.Int32(world.blinkPhase);
    h.Int32(world.blinkCounter);
    h.Int32(world.blinkStep);
    h.Ref(world.hero);
    h.Int64(static_cast<int64_t>(world.order->size()));
    for (const CObject* o : *world.order) {
        h.Int32(o->kind);
        h.Int32(o->state);
        h.Int32(o->x);
        h.Int32(o->y);
        h.Int32(o->width);
        h.Int32(o->height);
        h.Int32(o->vx);
        h.Int32(o->vy);
        h.Int32(o->layer);
        h.Fields(*o);
    }
    return h.Digest();
}

std::string StateHex(uint64_t state) {
    static const char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    // Fills from the right, lowest four bits first; 255 gives fourteen zeros and "ff".
    for (int i = 15; i >= 0; --i) {
        text[i] = digits[state & 0xF];
        state >>= 4;
    }
    return text;
}
