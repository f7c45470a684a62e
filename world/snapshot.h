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

// Appends values: an int32 as four bytes, a bool as one. The bytes are
// grown ahead and cut to what was written when the writer goes.
class CSnapWriter final : public CFieldWalk {
public:
    explicit CSnapWriter(std::vector<uint8_t>& out) : out(out), n(out.size()) {}
    ~CSnapWriter() { out.resize(n); }
    CSnapWriter(const CSnapWriter&) = delete;
    CSnapWriter& operator=(const CSnapWriter&) = delete;
    void Int32(int32_t& v) override { Put(v); }
    void Bool(bool& v) override {
        Room(1);
        out[n++] = v ? 1 : 0;
    }
    void Put(int32_t v) {
        Room(4);
        PutAt(n, v);
        n += 4;
    }
    size_t Size() const { return n; }
    // Writes over four bytes put earlier: one store of the little-endian
    // value, not four, which counts in a snapshot taken every few ticks.
    void PutAt(size_t at, int32_t v) {
        uint32_t u = static_cast<uint32_t>(v);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        u = __builtin_bswap32(u);
#endif
        std::memcpy(out.data() + at, &u, sizeof u);
    }

private:
    std::vector<uint8_t>& out;
    size_t n;
    void Room(size_t more) {
        if (out.size() < n + more)
            out.resize(std::max(out.capacity(), 2 * out.size() + more + 256));
    }
};

// Reads them back. Past the end, or a bool that is neither 0 nor 1, it
// fails from then on and reads zeros, so a caller checks Ok() once at the end.
class CSnapReader final : public CFieldWalk {
public:
    CSnapReader(const uint8_t* data, size_t size) : data(data), size(size) {}
    void Int32(int32_t& v) override { v = Get(); }
    void Bool(bool& v) override;
    int32_t Get() {
        if (!ok || size - at < 4) {
            ok = false;
            return 0;
        }
        uint32_t u;
        std::memcpy(&u, data + at, sizeof u);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        u = __builtin_bswap32(u);
#endif
        at += 4;
        return static_cast<int32_t>(u);
    }
    bool Ok() const {
        return ok;
    }
    bool AtEnd() const {
        return at == size;
    }
    size_t Offset() const {
        return at;
    }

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
// another world holds.
bool CheckWorld(CSnapReader& r, const uint64_t* wantState, const CGame* into, std::string* error);
// Puts a checked world's part into the game: its objects back in their own
// pool slots (those already there in their slot and of their class are
// filled in where they are), and the globals set.
void LoadWorld(CSnapReader& r, CGame& game);
