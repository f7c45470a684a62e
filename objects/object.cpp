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

bool slotUsed[SLOT_COUNT];
int lowestFree = 0;  // no free slot below this one
bool poolPoisoned = false;

}  // namespace

alignas(std::max_align_t) unsigned char CObject::pool[SLOT_SIZE * SLOT_COUNT];

void* CObject::operator new(std::size_t size) {
    if (!poolPoisoned) {
        POOL_POISON(pool, sizeof pool);  // a freed slot is caught like freed heap memory
        poolPoisoned = true;
    }
    if (size <= SLOT_SIZE) {
        for (int i = lowestFree; i < SLOT_COUNT; ++i) {
            if (slotUsed[i]) continue;
            slotUsed[i] = true;
            lowestFree = i + 1;
            void* p = pool + i * SLOT_SIZE;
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
    const int i = static_cast<int>((static_cast<unsigned char*>(p) - pool) / SLOT_SIZE);
    slotUsed[i] = false;
    if (i < lowestFree) lowestFree = i;
    POOL_POISON(p, SLOT_SIZE);
}

void* CObject::operator new(std::size_t size, POOLSLOT slot) noexcept {
    if (size > SLOT_SIZE || !PoolSlotFree(slot.index)) return nullptr;
    if (!poolPoisoned) {
        POOL_POISON(pool, sizeof pool);
        poolPoisoned = true;
    }
    slotUsed[slot.index] = true;
    // Still no free slot below lowestFree.
    while (lowestFree < SLOT_COUNT && slotUsed[lowestFree])
        ++lowestFree;
    void* p = pool + slot.index * SLOT_SIZE;
    POOL_UNPOISON(p, SLOT_SIZE);
    return p;
}

void CObject::operator delete(void* p, POOLSLOT /*slot*/) {
    operator delete(p, SLOT_SIZE);
}

bool CObject::PoolSlotFree(int index) {
    return index >= 0 && index < SLOT_COUNT && !slotUsed[index];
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

bool CObject::IsBlockedBy(CObject* other) {
    return state == STATE_ALIVE && other != nullptr && other->kind != KIND_ITEM;
}

void CObject::OnCollide(CObject*, int, bool) {}

void CObject::OnHit(CObject*, int) {}
