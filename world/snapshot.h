// The world's part of a snapshot: the game's fields, the blink phase, the
// hero's picture phases and every object with its pool slot and its class's
// own fields (the list the checksum walks too). Written value by value,
// little-endian, so that a snapshot means the same on every build.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "objects/object.h"

class CGame;

// Four bytes little-endian at p, whatever the build's byte order.
inline void StoreInt32(uint8_t* p, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    u = __builtin_bswap32(u);
#endif
    std::memcpy(p, &u, sizeof u);
}

inline int32_t LoadInt32(const uint8_t* p) {
    uint32_t u;
    std::memcpy(&u, p, sizeof u);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    u = __builtin_bswap32(u);
#endif
    return static_cast<int32_t>(u);
}

// Appends values: an int32 as four bytes, a bool as one. It writes over
// `room` from its start, growing it only when it runs out and never
// shrinking it, so that a buffer kept from one snapshot to the next is
// neither cleared nor grown again; Bytes() are what it wrote.
class CSnapWriter final : public CFieldWalk {
public:
    explicit CSnapWriter(std::vector<uint8_t>& room) : out(room) {}
    CSnapWriter(const CSnapWriter&) = delete;
    CSnapWriter& operator=(const CSnapWriter&) = delete;
    void Int32(int32_t& v) override { Put(v); }
    void Bool(bool& v) override { Claim(1)[0] = v ? 1 : 0; }
    void Put(int32_t v) { StoreInt32(Claim(4), v); }
    // The next `bytes` bytes to fill in directly, valid until the next call.
    uint8_t* Claim(size_t bytes) {
        if (out.size() - n < bytes) out.resize(std::max(2 * out.size(), n + bytes + 256));
        uint8_t* p = out.data() + n;
        n += bytes;
        return p;
    }
    size_t Size() const { return n; }
    // Writes over four bytes put earlier.
    void PutAt(size_t at, int32_t v) { StoreInt32(out.data() + at, v); }
    std::vector<uint8_t> Bytes() const { return {out.begin(), out.begin() + n}; }

private:
    std::vector<uint8_t>& out;
    size_t n = 0;
};

// Reads them back. Past the end, or a bool that is neither 0 nor 1, it
// fails from then on and reads zeros, so a caller checks Ok() once at the end.
class CSnapReader final : public CFieldWalk {
public:
    CSnapReader(const uint8_t* data, size_t size) : data(data), size(size) {}
    void Int32(int32_t& v) override { v = Get(); }
    void Bool(bool& v) override {
        if (!ok || at == size || data[at] > 1) {
            ok = false;
            v = false;
            return;
        }
        v = data[at++] == 1;
    }
    int32_t Get() {
        if (!ok || size - at < 4) {
            ok = false;
            return 0;
        }
        const int32_t v = LoadInt32(data + at);
        at += 4;
        return v;
    }
    // The next `bytes` bytes to read directly, or null (and failed from then
    // on) when fewer are left.
    const uint8_t* Take(size_t bytes) {
        if (!ok || size - at < bytes) {
            ok = false;
            return nullptr;
        }
        const uint8_t* p = data + at;
        at += bytes;
        return p;
    }
    bool Ok() const { return ok; }
    bool AtEnd() const { return at == size; }
    size_t Offset() const { return at; }
    size_t Left() const { return ok ? size - at : 0; }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool ok = true;
};

void SaveWorld(const CGame& game, CSnapWriter& w);
// Reads the world's part and checks it, changing nothing: false with *error
// set when it is damaged, names a class or slot that cannot be, with
// wantState does not give that checksum, or with into needs a pool slot that
// another world holds. With into, *sameSlots says whether into's objects
// take exactly the snapshot's slots.
bool CheckWorld(CSnapReader& r, const uint64_t* wantState, const CGame* into, bool* sameSlots,
                std::string* error);
// Puts a checked world's part into the game: its objects back in their own
// pool slots (those already there in their slot and of their class are
// filled in where they are), and the globals set. sameSlots: what the check
// said of this game, unchanged since; then no slot is looked for.
void LoadWorld(CSnapReader& r, CGame& game, bool sameSlots);
