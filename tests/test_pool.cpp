// The object pool: slots are handed out lowest first, a freed slot is the next one given, and
// what does not fit (too big, or the pool full) still works from the heap. This binary holds no
// other world objects, so the pool starts empty.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "objects/object.h"

namespace {

class CTestBox : public CObject {
public:
    CTestBox() : CObject(nullptr, KIND_BLOCK, 0, 0, 16, 16, 0) {}
    const uint32_t* GetFrame(bool*, bool*) override { return nullptr; }
};

class CTooBig : public CTestBox {
public:
    unsigned char payload[OBJECT_SLOT_SIZE] = {};
};

std::uintptr_t Address(const CObject* object) {
    return reinterpret_cast<std::uintptr_t>(object);
}

TEST(ObjectPool, HandsOutTheLowestFreeSlot) {
    std::vector<CObject*> boxes;
    for (int i = 0; i < 5; ++i)
        boxes.push_back(new CTestBox);
    const std::uintptr_t base = Address(boxes[0]);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Address(boxes[i]), base + i * OBJECT_SLOT_SIZE) << i;

    delete boxes[3];
    delete boxes[1];
    CObject* again1 = new CTestBox;  // the lower hole first, whatever order they were freed in
    CObject* again3 = new CTestBox;
    CObject* next = new CTestBox;
    EXPECT_EQ(Address(again1), base + 1 * OBJECT_SLOT_SIZE);
    EXPECT_EQ(Address(again3), base + 3 * OBJECT_SLOT_SIZE);
    EXPECT_EQ(Address(next), base + 5 * OBJECT_SLOT_SIZE);

    // A big object comes from the heap and does not take or disturb a slot.
    CObject* big = new CTooBig;
    const std::uintptr_t end = base + OBJECT_SLOT_COUNT * OBJECT_SLOT_SIZE;
    EXPECT_TRUE(Address(big) < base || Address(big) >= end);
    delete big;
    CObject* after = new CTestBox;
    EXPECT_EQ(Address(after), base + 6 * OBJECT_SLOT_SIZE);

    for (CObject* o : {boxes[0], again1, boxes[2], again3, boxes[4], next, after})
        delete o;
    CObject* first = new CTestBox;  // all free again: back to the start
    EXPECT_EQ(Address(first), base);
    delete first;
}

TEST(ObjectPool, AFullPoolFallsBackToTheHeapAndRecovers) {
    std::vector<CObject*> boxes;
    for (int i = 0; i < OBJECT_SLOT_COUNT + 2; ++i)
        boxes.push_back(new CTestBox);
    const std::uintptr_t base = Address(boxes[0]);
    const std::uintptr_t end = base + OBJECT_SLOT_COUNT * OBJECT_SLOT_SIZE;
    EXPECT_EQ(Address(boxes[OBJECT_SLOT_COUNT - 1]), end - OBJECT_SLOT_SIZE);
    for (int i = OBJECT_SLOT_COUNT; i < OBJECT_SLOT_COUNT + 2; ++i) {
        boxes[i]->x = i;  // heap memory that can be used like a slot
        EXPECT_TRUE(Address(boxes[i]) < base || Address(boxes[i]) >= end) << i;
    }
    delete boxes[OBJECT_SLOT_COUNT + 1];
    delete boxes[100];
    CObject* reused = new CTestBox;
    EXPECT_EQ(Address(reused), base + 100 * OBJECT_SLOT_SIZE);
    boxes[100] = reused;
    boxes.pop_back();
    for (CObject* o : boxes)
        delete o;
}

}  // namespace
