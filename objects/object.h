// The base of every world object: a box with a kind, a life state, a draw
// layer and a velocity, and five virtual operations that carry all behaviour.
#pragma once

#include <cstddef>
#include <cstdint>

class CGame;

// Walks one class's own fields, in the one order both the state checksum and
// the snapshot use: a field cannot be hashed and not saved, or the reverse.
// The walk may read the fields (hash, save) or write them (restore).
class CFieldWalk {
public:
    virtual void Int32(int32_t& v) = 0;
    virtual void Bool(bool& v) = 0;

protected:
    ~CFieldWalk() = default;
};

// A slot of the object pool, for putting a restored object back where it was.
struct POOLSLOT {
    int index;
};

// Every world class must fit one slot of the object pool (each header checks its own class):
// a bigger object would come from the heap, and the walk order would depend on the build.
constexpr std::size_t OBJECT_SLOT_SIZE = 128;
// Far more than the world ever holds (about a screenful plus movers).
constexpr int OBJECT_SLOT_COUNT = 4096;
// One pool for the game, one for a second world stepped beside it (a ghost):
// each world's objects take slots from its own, so neither moves the other's
// addresses, and so its walk order.
constexpr int OBJECT_POOL_COUNT = 2;
constexpr std::size_t OBJECT_POOL_SIZE = OBJECT_SLOT_SIZE * OBJECT_SLOT_COUNT;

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
    // The class's own fields through w, for the checksum and the snapshot;
    // returns the class's number (CLASS_* in world/checksum.h). The same
    // fields every time, whatever their values: the snapshot's check learns
    // each class's list once, from a blank object. Kept after
    // the destructor so that the five operations keep their slots.
    virtual int32_t WalkFields(CFieldWalk& w);

    // World objects live in one pool whose slots are handed out lowest
    // first. The world walks its objects in address order, so this makes
    // that order depend on the game alone, not on the C library's heap:
    // every build and platform plays a tape the same way.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
    // Into that very slot, or null when it is taken or out of range: a
    // restored game walks its objects in the order the saved one did only so.
    static void* operator new(std::size_t size, POOLSLOT slot) noexcept;
    static void operator delete(void* p, POOLSLOT slot);
    // The slot o lives in (within its own pool), or -1 when it came from the
    // heap. Inline: a snapshot asks it of every object, twice.
    static int PoolSlot(const CObject* o) {
        return InPool(o) ? static_cast<int>(Offset(o) % OBJECT_POOL_SIZE / OBJECT_SLOT_SIZE) : -1;
    }
    // Whether o lives in slot index of the pool in use: cheaper than
    // PoolSlot(o) == index.
    static bool InSlot(const CObject* o, int index) {
        return static_cast<const void*>(o) == SlotAt(inUse, index);
    }
    // In the pool in use.
    static bool PoolSlotFree(int index);
    // The pool new objects come from (0 unless a second world is stepping);
    // a delete finds an object's own pool by its address.
    static void UsePool(int pool);
    static int PoolInUse() { return inUse; }
    // Whether p is a slot of any pool: the soak checks that no object ever fell
    // back to the heap.
    static bool FromPool(const void* p) { return InPool(p); }

private:
    // The pools one after the other in one block, so that an address tells
    // its pool (object.cpp).
    alignas(std::max_align_t) static unsigned char pools[OBJECT_POOL_COUNT * OBJECT_POOL_SIZE];
    static int inUse;
    static void PoisonOnce();
    static unsigned char* SlotAt(int pool, int slot) {
        return pools + static_cast<std::size_t>(pool) * OBJECT_POOL_SIZE +
               static_cast<std::size_t>(slot) * OBJECT_SLOT_SIZE;
    }
    // As plain numbers: a pointer outside the pools is not compared with them.
    static std::uintptr_t Offset(const void* p) {
        return reinterpret_cast<std::uintptr_t>(p) - reinterpret_cast<std::uintptr_t>(pools);
    }
    static bool InPool(const void* p) { return p != nullptr && Offset(p) < sizeof pools; }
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
