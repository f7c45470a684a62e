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

// Each world class's number in the checksum and the snapshot, and how the
// snapshot makes a blank one to fill (its fields are all written over). The
// numbers are part of every recorded tape's checkpoints: never renumber,
// only add.
#define TAVRONA_CLASS_LIST(X)                            \
    X(BIMLO, 1, CBimlo, (g, 0, 0, FORM_SMALL))           \
    X(BRICK, 2, CBrick, (g, 0, 0, 0))                    \
    X(BROKENBRICK, 3, CBrokenBrick, (g, 0, 0, 0, 0))     \
    X(BULLET, 4, CBullet, (g, 0, 0, false))              \
    X(CLIPDEMON, 5, CClipDemon, (g, 0, 0))               \
    X(COIN, 6, CCoin, (g, 0, 0))                         \
    X(FLOWER, 7, CFlower, (g, 0, 0))                     \
    X(FLYTORTOISEDEMON, 8, CFlyTortoiseDemon, (g, 0, 0)) \
    X(FUNGUS, 9, CFungus, (g, 0, 0))                     \
    X(FUNGUSDEMON, 10, CFungusDemon, (g, 0, 0))          \
    X(GROUND, 11, CGround, (g, 0, 0))                    \
    X(PIPEBODY, 12, CPipeBody, (g, 0, 0))                \
    X(PIPETOP, 13, CPipeTop, (g, 0, 0))                  \
    X(QUESTION, 14, CQuestion, (g, 0, 0, 0))             \
    X(STAR, 15, CStar, (g, 0, 0))                        \
    X(STONE, 16, CStone, (g, 0, 0))                      \
    X(TORTOISEDEMON, 17, CTortoiseDemon, (g, 0, 0))      \
    X(BEETLEDEMON, 18, CBeetleDemon, (g, 0, 0))

#define TAVRONA_CLASS_NUMBER(name, number, type, args) CLASS_##name = number,
enum {
    CLASS_NONE = 0,  // objects outside the game (test and benchmark boxes)
    TAVRONA_CLASS_LIST(TAVRONA_CLASS_NUMBER)
};
#undef TAVRONA_CLASS_NUMBER

// What the checksum is taken over before the objects, as a game holds it or
// as a snapshot holds it before it is restored.
struct WORLDSTATE {
    int32_t levelIndex;
    int32_t scrollX;
    int32_t nextColumn;
    int32_t blinkPhase;
    int32_t blinkCounter;
    int32_t blinkStep;
    int32_t hero;   // its index in the walking order, or -1
    int64_t count;  // the objects that follow
};

// The bytes the checksum is taken over: the world's values, then each object
// in the world's walking order, so that a snapshot's objects can be hashed
// one by one as they are read.
class CStateHash {
public:
    explicit CStateHash(const WORLDSTATE& world);
    // The common fields, the class's own fields, then the class's number.
    void Object(const CObject& o);
    uint64_t Digest() const;
    const std::vector<uint8_t>& Bytes() const { return bytes; }

private:
    std::vector<uint8_t> bytes;
    void Int32(int32_t v);
    void Int64(int64_t v);
};

uint64_t StateChecksum(const CGame& game);
// 16 lower-case hex digits.
std::string StateHex(uint64_t state);
