#include "world/snapshot.h"

#include <memory>

#include "objects/beetledemon.h"
#include "objects/bimlo.h"
#include "objects/brick.h"
#include "objects/brokenbrick.h"
#include "objects/bullet.h"
#include "objects/clipdemon.h"
#include "objects/coin.h"
#include "objects/flower.h"
#include "objects/flytortoisedemon.h"
#include "objects/fungus.h"
#include "objects/fungusdemon.h"
#include "objects/ground.h"
#include "objects/pipebody.h"
#include "objects/pipetop.h"
#include "objects/question.h"
#include "objects/star.h"
#include "objects/stone.h"
#include "objects/tortoisedemon.h"
#include "world/checksum.h"
#include "world/game.h"
#include "world/levelpack.h"
#include "world/levels.h"

void CSnapReader::Bool(bool& v) {
    if (!ok || at == size || data[at] > 1) {
        ok = false;
        v = false;
        return;
    }
    v = data[at++] == 1;
}

namespace {

// A blank object of a class, in the pool slot given or (slot < 0) at `at`,
// for checking a snapshot before anything changes; null for a class that is
// not in the list or a slot that is taken.
CObject* MakeBlank(int32_t number, CGame* world, int slot, void* at = nullptr) {
    // Some constructors start a sound (a rising item); a restored one must not, so they are
    // made in a world without a catalogue and moved into theirs.
    static CGame silent;
    CGame* g = &silent;
    CObject* o = nullptr;
    switch (number) {
#define TAVRONA_CLASS_MAKE(name, num, type, args) \
    case num: o = slot < 0 ? ::new (at) type args : new (POOLSLOT{slot}) type args; break;
        TAVRONA_CLASS_LIST(TAVRONA_CLASS_MAKE)
#undef TAVRONA_CLASS_MAKE
        default: break;
    }
    if (o != nullptr) o->game = world;
    return o;
}

// Objects made for a check, side by side in one block so that their
// addresses rise in the snapshot's order, as the checksum walks them.
class CScratch {
public:
    explicit CScratch(int32_t count)
        : block(static_cast<size_t>(count) * OBJECT_SLOT_SIZE / sizeof(std::max_align_t) + 1) {}
    ~CScratch() {
        for (CObject* o : order)
            o->~CObject();
    }
    CScratch(const CScratch&) = delete;
    CScratch& operator=(const CScratch&) = delete;
    void* Next() {
        return reinterpret_cast<unsigned char*>(block.data()) + order.size() * OBJECT_SLOT_SIZE;
    }
    std::vector<CObject*> order;

private:
    std::vector<std::max_align_t> block;
};

// A template, so that the writer's and the reader's own calls are made
// without the virtual ones.
template <class WALK>
void WalkBase(WALK& w, CObject& o) {
    w.Int32(o.kind);
    w.Int32(o.state);
    w.Int32(o.x);
    w.Int32(o.y);
    w.Int32(o.width);
    w.Int32(o.height);
    w.Int32(o.layer);
    w.Int32(o.vx);
    w.Int32(o.vy);
}

// Hears nothing: for asking an object its class's number.
class CSkipWalk final : public CFieldWalk {
public:
    void Int32(int32_t&) override {}
    void Bool(bool&) override {}
};

// No game puts anything this far off, and within them no sum of a position,
// a size, a speed and the scroll can overflow: an edited state is refused
// rather than played into undefined arithmetic.
constexpr int32_t FAR_OFF = 1 << 22;
constexpr int32_t LARGEST = 1 << 10;  // a box's side, a speed

bool Within(int32_t v, int32_t low, int32_t high) {
    return v >= low && v <= high;
}

bool BoxSound(const CObject& o) {
    return Within(o.x, -FAR_OFF, FAR_OFF) && Within(o.y, -FAR_OFF, FAR_OFF) &&
           Within(o.width, 0, LARGEST) && Within(o.height, 0, LARGEST) &&
           Within(o.vx, -LARGEST, LARGEST) && Within(o.vy, -LARGEST, LARGEST);
}

bool Fail(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
}

}  // namespace

void SaveWorld(const CGame& game, CSnapWriter& w) {
    w.Put(game.levelIndex);
    w.Put(game.level == nullptr ? -1 : static_cast<int32_t>(game.level - game.pack->maps.data()));
    w.Put(game.scrollX);
    w.Put(game.nextColumn);
    w.Put(blinkPhase);
    w.Put(blinkCounter);
    w.Put(blinkStep);
    CBimlo::WalkPicture(w);
    const std::vector<CObject*>& order = game.InOrder();
    int32_t hero = -1;
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == game.hero) hero = static_cast<int32_t>(i);
    w.Put(hero);
    w.Put(static_cast<int32_t>(order.size()));
    for (CObject* o : order) {
        w.Put(CObject::PoolSlot(o));
        // The class's number goes first, so that a reader knows what to make;
        // the walk that writes the fields tells it, so it is filled in after.
        const size_t number = w.Size();
        w.Put(0);
        WalkBase(w, *o);
        w.PutAt(number, o->WalkFields(w));
    }
}

bool CheckWorld(CSnapReader& r, const uint64_t* wantState, const CGame* into, std::string* error) {
    WORLDSTATE world{};
    const int32_t levelSlot = [&] {
        world.levelIndex = r.Get();
        return r.Get();
    }();
    world.scrollX = r.Get();
    world.nextColumn = r.Get();
    world.blinkPhase = r.Get();
    world.blinkCounter = r.Get();
    world.blinkStep = r.Get();
    bool picture = false;
    r.Bool(picture);
    r.Get();
    const int32_t heroIndex = r.Get();
    const int32_t count = r.Get();
    if (!r.Ok()) return Fail(error, "the world's part is damaged or cut short");
    // The levels of the game it goes into; the built-in ones for a check alone.
    const int32_t levelCount =
        static_cast<int32_t>((into != nullptr ? *into->pack : BuiltInPack()).maps.size());
    if (world.levelIndex < 0 || world.levelIndex > levelCount || levelSlot < -1 ||
        levelSlot >= levelCount)
        return Fail(error, "the level is not one of the game's");
    if (count < 0 || count > OBJECT_SLOT_COUNT)
        return Fail(error, "the number of objects is out of range");
    if (!Within(world.scrollX, -FAR_OFF, FAR_OFF))
        return Fail(error, "the scroll position is out of range");
    if (heroIndex < -1 || heroIndex >= count) return Fail(error, "the hero is not an object");
    // The game's own slots are free once it is replaced.
    std::vector<bool> own;
    if (into != nullptr) {
        own.assign(OBJECT_SLOT_COUNT, false);
        for (const CObject* o : into->InOrder())
            if (CObject::PoolSlot(o) >= 0) own[CObject::PoolSlot(o)] = true;
    }
    // All at once only for the checksum; otherwise one at a time in the same place.
    CScratch scratch(wantState != nullptr ? count : 1);
    int32_t lastSlot = -1;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t slot = r.Get();
        const int32_t number = r.Get();
        if (!r.Ok()) return Fail(error, "the objects are cut short");
        // Address order is the walking order, so the slots rise.
        if (slot <= lastSlot || slot >= OBJECT_SLOT_COUNT)
            return Fail(error, "object " + std::to_string(i) + " has a slot out of order");
        lastSlot = slot;
        if (wantState == nullptr && !scratch.order.empty()) {
            scratch.order.back()->~CObject();
            scratch.order.clear();
        }
        CObject* o = MakeBlank(number, nullptr, -1, scratch.Next());
        if (o == nullptr)
            return Fail(error, "object " + std::to_string(i) + " is of no known class");
        scratch.order.push_back(o);
        WalkBase(r, *o);
        o->WalkFields(r);
        if (!r.Ok()) return Fail(error, "the objects are cut short");
        if (!BoxSound(*o))
            return Fail(error,
                        "object " + std::to_string(i) + " has its box or speed out of range");
        if ((i == heroIndex) != (number == CLASS_BIMLO))
            return Fail(error, "the hero is not the one hero");
        if (into != nullptr && !own[slot] && !CObject::PoolSlotFree(slot))
            return Fail(error, "pool slot " + std::to_string(slot) + " is taken");
    }
    if (wantState != nullptr) {
        world.hero = heroIndex < 0 ? nullptr : scratch.order[heroIndex];
        world.order = &scratch.order;
        if (StateChecksum(world) != *wantState)
            return Fail(error, "the world does not give the state's checksum");
    }
    return true;
}

void LoadWorld(CSnapReader& r, CGame& game) {
    game.levelIndex = r.Get();
    const int32_t levelSlot = r.Get();
    game.level = levelSlot < 0 ? nullptr : &game.pack->maps[levelSlot];
    game.scrollX = r.Get();
    game.nextColumn = r.Get();
    blinkPhase = r.Get();
    blinkCounter = r.Get();
    blinkStep = r.Get();
    CBimlo::WalkPicture(r);
    const int32_t heroIndex = r.Get();
    const int32_t count = r.Get();
    game.hero = nullptr;
    // Objects already in their slot and of their class are filled in where
    // they are: going back a few ticks changes few of them.
    const std::vector<CObject*> old = game.InOrder();
    size_t next = 0;
    CSkipWalk skip;
    CObject* hero = nullptr;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t slot = r.Get();
        const int32_t number = r.Get();
        CObject* o = nullptr;
        while (next < old.size() && CObject::PoolSlot(old[next]) < slot)
            game.RemoveObject(old[next++]);
        if (next < old.size() && CObject::PoolSlot(old[next]) == slot) {
            if (old[next]->WalkFields(skip) == number) {
                o = old[next++];
            } else {
                game.RemoveObject(old[next++]);
            }
        }
        if (o == nullptr) {
            o = MakeBlank(number, &game, slot);
            game.AddObject(o);
        }
        WalkBase(r, *o);
        o->WalkFields(r);
        if (i == heroIndex) hero = o;
    }
    while (next < old.size())
        game.RemoveObject(old[next++]);
    game.hero = static_cast<CBimlo*>(hero);
    // The boxes and the scroll changed behind the grid's back.
    game.Regrid();
}
