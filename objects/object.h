// The base of every world object: a box with a kind, a life state, a draw
// layer and a velocity, and five virtual operations that carry all behaviour.
#pragma once

#include <cstddef>
#include <cstdint>

class CGame;
class CStateHash;

// Every world class must fit one slot of the object pool (each header checks its own class):
// a bigger object would come from the heap, and the walk order would depend on the build.
constexpr std::size_t OBJECT_SLOT_SIZE = 128;
// Far more than the world ever holds (about a screenful plus movers).
constexpr int OBJECT_SLOT_COUNT = 4096;

enum { KIND_HERO = 1, KIND_BLOCK = 2, KIND_ENEMY = 3, KIND_BULLET = 4, KIND_ITEM = 5 };
enum { STATE_ALIVE = 1, STATE_DYING = 2, STATE_DEAD = 3 };
// Side of a contact, seen from the object that receives the call.
enum { SIDE_BOTTOM = 1, SIDE_TOP = 2, SIDE_LATERAL = 3 };
enum { HIT_DAMAGE = 1, HIT_STOMP = 2, HIT_BUMP = 3 };

// Swaps bottom and top, keeps lateral: the same contact seen from the other party.
inline int MirrorSide(int side) {
    return side == SIDE_BOTTOM ? SIDE_TOP : side == SIDE_TOP ? SIDE_BOTTOM : side;
}

class CObject {
public:
    int32_t kind;
    int32_t state;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t layer;
    CGame* game;
    int32_t vx;
    int32_t vy;
    // The world's bookkeeping, not the object's state: the collision grid
    // cell CGame keeps it in, or -1 outside a world.
    int32_t gridCell = -1;

    CObject(CGame* game, int kind, int x, int y, int width, int height, int layer);

    // The five operations come first so that they occupy the first five
    // slots of the virtual table; the destructor follows them.
    virtual const uint32_t* GetFrame(bool* flipX, bool* flipY) = 0;
    virtual void Update();
    virtual bool IsBlockedBy(CObject* other);
    virtual void OnCollide(CObject* other, int side, bool isMover);
    virtual void OnHit(CObject* by, int how);
    // The game deletes objects through a CObject pointer.
    virtual ~CObject();
    // For the state checksum: writes the class's own fields into h and
    // returns the class's number (CLASS_* in world/checksum.h). Kept after
    // the destructor so that the five operations keep their slots.
    virtual int32_t HashFields(CStateHash& h) const;

    // World objects live in one pool whose slots are handed out lowest
    // first. The world walks its objects in address order, so this makes
    // that order depend on the game alone, not on the C library's heap:
    // every build and platform plays a tape the same way.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
    // Whether p is a pool slot: the soak checks that no object ever fell
    // back to the heap.
    static bool FromPool(const void* p);
};

// The fall shared by the hero, its bullet, the walker, the shelled enemies and brick debris:
// 2 pixels a tick faster each tick, never more than 20 a tick. Each class calls it from its own
// Update, when it falls; coins, power-ups and the flying tortoise fall in their own ways.
constexpr int32_t GRAVITY = 2;
constexpr int32_t FALL_LIMIT = 20;
inline void ApplyGravity(CObject* o) {
    o->vy += GRAVITY;
    if (o->vy > FALL_LIMIT) o->vy = FALL_LIMIT;
}
