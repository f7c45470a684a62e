/*
 * Hands out fixed-size slots for world objects and gives the base class its default behaviour.
 * Both forms of new take slots from the pool chosen by UsePool, while delete works out pool and
 * slot from the address alone, so an object can be freed while another pool is in use. They share
 * slotUsed and lowestFree, which must change together.
 */
#include "objects/object.h"

#include <new>

#include "world/checksum.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define POOL_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(POOL_ASAN)
#include <sanitizer/asan_interface.h>
#define POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define POOL_POISON(p, n) ((void)(p), (void)(n))
#define POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace {

constexpr std::size_t SLOT_SIZE = OBJECT_SLOT_SIZE;
constexpr int SLOT_COUNT = OBJECT_SLOT_COUNT;

bool slotUsed[OBJECT_POOL_COUNT][SLOT_COUNT];
int lowestFree[OBJECT_POOL_COUNT] = {};  // no free slot below this one
bool poolPoisoned = false;

}  // namespace

alignas(std::max_align_t) unsigned char CObject::pools[OBJECT_POOL_COUNT * OBJECT_POOL_SIZE];
int CObject::inUse = 0;

// Must come before the first slot is handed out, since poisoning later would cover live objects.
void CObject::PoisonOnce() {
    if (poolPoisoned) return;
    POOL_POISON(pools, sizeof pools);  // a freed slot is caught like freed heap memory
    poolPoisoned = true;
}

void* CObject::operator new(std::size_t size) {
    PoisonOnce();
    if (size <= SLOT_SIZE) {
        bool* used = slotUsed[inUse];
        for (int i = lowestFree[inUse]; i < SLOT_COUNT; ++i) {
            if (used[i]) continue;
            used[i] = true;
            // Every slot up to i is now taken. At SLOT_COUNT the next search ends at once and the
            // heap serves.
            lowestFree[inUse] = i + 1;
            void* p = SlotAt(inUse, i);
            POOL_UNPOISON(p, SLOT_SIZE);
            return p;
        }
    }
    // Oversized or pool full: still correct, just no longer laid out alike
    // everywhere.
    return ::operator new(size);
}

void CObject::operator delete(void* p, std::size_t size) {
    if (p == nullptr) return;
    if (!InPool(p)) {
        (void)size;
        ::operator delete(p);
        return;
    }
    // Offset 524,544 is pool 1 (524,288 bytes each), and the remaining 256 bytes give slot 2.
    const int pool = static_cast<int>(Offset(p) / OBJECT_POOL_SIZE);
    const int i = static_cast<int>(Offset(p) % OBJECT_POOL_SIZE / SLOT_SIZE);
    slotUsed[pool][i] = false;
    // Freeing slot 3 while the mark is 7 makes 3 the next one handed out.
    if (i < lowestFree[pool]) lowestFree[pool] = i;
    POOL_POISON(p, SLOT_SIZE);
}

void* CObject::operator new(std::size_t size, POOLSLOT slot) noexcept {
    // As this form is noexcept, null makes the new expression skip the constructor and yield null.
    if (size > SLOT_SIZE || !PoolSlotFree(slot.index)) return nullptr;
    PoisonOnce();
    bool* used = slotUsed[inUse];
    used[slot.index] = true;
    // Still no free slot below lowestFree.
    int& lowest = lowestFree[inUse];
    while (lowest < SLOT_COUNT && used[lowest])
        ++lowest;
    void* p = SlotAt(inUse, slot.index);
    POOL_UNPOISON(p, SLOT_SIZE);
    return p;
}

// Runs when a constructor throws after the slot was taken, giving it back.
void CObject::operator delete(void* p, POOLSLOT /*slot*/) {
    operator delete(p, SLOT_SIZE);
}

bool CObject::PoolSlotFree(int index) {
    return index >= 0 && index < SLOT_COUNT && !slotUsed[inUse][index];
}

void CObject::UsePool(int pool) {
    // An out-of-range number keeps the current pool.
    if (pool >= 0 && pool < OBJECT_POOL_COUNT) inUse = pool;
}

CObject::CObject(CGame* game, int kind, int x, int y, int width, int height, int layer)
    : kind(kind),
      state(STATE_ALIVE),
      x(x),
      y(y),
      width(width),
      height(height),
      layer(layer),
      game(game),
      vx(0),
      vy(0) {}

CObject::~CObject() = default;

int32_t CObject::WalkFields(CFieldWalk& /*w*/) {
    return CLASS_NONE;
}

void CObject::Update() {}

// By default a dying or dead object is blocked by nothing, and a living one passes through items.
bool CObject::IsBlockedBy(CObject* other) {
    return state == STATE_ALIVE && other != nullptr && other->kind != KIND_ITEM;
}

void CObject::OnCollide(CObject*, int, bool) {}

void CObject::OnHit(CObject*, int) {}
