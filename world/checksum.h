// One 64-bit checksum of everything that decides how the game goes on: two
// worlds with the same checksum play the same from here. Tapes carry it as
// checkpoints, so it must come out alike on every build and platform: the
// state is written out value by value, little-endian, never as raw struct
// bytes or pointers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CGame;
class CObject;

// Each world class's number in the checksum. The numbers are part of every
// recorded tape's checkpoints: never renumber, only add.
enum {
    CLASS_NONE = 0,  // objects outside the game (test and benchmark boxes)
    CLASS_BIMLO = 1,
    CLASS_BRICK = 2,
    CLASS_BROKENBRICK = 3,
    CLASS_BULLET = 4,
    CLASS_CLIPDEMON = 5,
    CLASS_COIN = 6,
    CLASS_FLOWER = 7,
    CLASS_FLYTORTOISEDEMON = 8,
    CLASS_FUNGUS = 9,
    CLASS_FUNGUSDEMON = 10,
    CLASS_GROUND = 11,
    CLASS_PIPEBODY = 12,
    CLASS_PIPETOP = 13,
    CLASS_QUESTION = 14,
    CLASS_STAR = 15,
    CLASS_STONE = 16,
    CLASS_TORTOISEDEMON = 17,
    CLASS_BEETLEDEMON = 18,
};

// The bytes the checksum is taken over.
class CStateHash {
public:
    explicit CStateHash(const CGame& game) : game(game) {}
    void Int32(int32_t v);
    void Int64(int64_t v);
    void Bool(bool v) { Int32(v ? 1 : 0); }
    // Another object as its index in the game's set, or -1 when it is none
    // or not in the set.
    void Ref(const CObject* o);
    uint64_t Digest() const;
    const std::vector<uint8_t>& Bytes() const { return bytes; }

private:
    const CGame& game;
    std::vector<uint8_t> bytes;
};

uint64_t StateChecksum(const CGame& game);
// 16 lower-case hex digits.
std::string StateHex(uint64_t state);
