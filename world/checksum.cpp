#include "world/checksum.h"

#define XXH_INLINE_ALL
#include <xxhash.h>

#include "objects/bimlo.h"
#include "world/game.h"

namespace {

// About what an object takes: its common fields, a few of its own, its number.
constexpr size_t OBJECT_BYTES = 64;

void Append(std::vector<uint8_t>& bytes, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    const uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                          static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
    bytes.insert(bytes.end(), b, b + 4);
}

// Reads the fields into the hash; a bool is four bytes there, as it always was.
class CHashWalk final : public CFieldWalk {
public:
    explicit CHashWalk(std::vector<uint8_t>& bytes) : bytes(bytes) {}
    void Int32(int32_t& v) override { Append(bytes, v); }
    void Bool(bool& v) override { Append(bytes, v ? 1 : 0); }

private:
    std::vector<uint8_t>& bytes;
};

}  // namespace

CStateHash::CStateHash(const WORLDSTATE& world) {
    bytes.reserve(64 + OBJECT_BYTES * static_cast<size_t>(world.count > 0 ? world.count : 0));
    Int32(world.levelIndex);
    Int32(world.scrollX);
    Int32(world.nextColumn);
    Int32(world.blinkPhase);
    Int32(world.blinkCounter);
    Int32(world.blinkStep);
    Int32(world.hero);
    Int64(world.count);
}

void CStateHash::Int32(int32_t v) {
    Append(bytes, v);
}

void CStateHash::Int64(int64_t v) {
    const uint64_t u = static_cast<uint64_t>(v);
    Int32(static_cast<int32_t>(static_cast<uint32_t>(u)));
    Int32(static_cast<int32_t>(static_cast<uint32_t>(u >> 32)));
}

void CStateHash::Object(const CObject& o) {
    Int32(o.kind);
    Int32(o.state);
    Int32(o.x);
    Int32(o.y);
    Int32(o.width);
    Int32(o.height);
    Int32(o.vx);
    Int32(o.vy);
    Int32(o.layer);
    CHashWalk walk(bytes);
    // The walk only reads; the same list writes when a snapshot is restored.
    Int32(const_cast<CObject&>(o).WalkFields(walk));
}

uint64_t CStateHash::Digest() const {
    return XXH64(bytes.data(), bytes.size(), 0);
}

uint64_t StateChecksum(const CGame& game) {
    // The set itself, not its flat copy: the soak's faults change the set alone.
    int32_t hero = -1, index = 0;
    for (const CObject* o : game.objects) {
        if (hero < 0 && game.hero != nullptr && o == game.hero) hero = index;
        ++index;
    }
    CStateHash h(WORLDSTATE{game.levelIndex, game.scrollX, game.nextColumn, blinkPhase,
                            blinkCounter, blinkStep, hero,
                            static_cast<int64_t>(game.objects.size())});
    for (const CObject* o : game.objects)
        h.Object(*o);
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
