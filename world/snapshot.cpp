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
#include "world/levels.h"

void CSnapWriter::Put(int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

int32_t CSnapReader::Get() {
    if (!ok || size - at < 4) {
        ok = false;
        return 0;
    }
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(data[at + i]) << (8 * i);
    at += 4;
    return static_cast<int32_t>(u);
}

void CSnapReader::Bool(bool& v) {
    if (!ok || at == size || data[at] > 1) {
        ok = false;
        v = false;
        return;
    }
    v = data[at++] == 1;
}

namespace {

// A blank object of a class, from the pool slot given or (slot < 0) from the
// heap, for checking a snapshot before anything changes; null for a class
// that is not in the list or a slot that is taken.
CObject* MakeBlank(int32_t number, CGame* world, int slot) {
    // Some constructors start a sound (a rising item); a restored one must not, so they are
    // made in a world without a catalogue and moved into theirs.
    CGame silent;
    CGame* g = &silent;
    CObject* o = nullptr;
    switch (number) {
#define TAVRONA_CLASS_MAKE(name, num, type, args) \
    case num: o = slot < 0 ? ::new type args : new (POOLSLOT{slot}) type args; break;
        TAVRONA_CLASS_LIST(TAVRONA_CLASS_MAKE)
#undef TAVRONA_CLASS_MAKE
        default: break;
    }
    if (o != nullptr) o->game = world;
    return o;
}

// The heap objects of a check; deleted through CObject's own operator, which
// hands what is not in the pool back to the heap.
struct SCRATCH {
    std::vector<CObject*> order;
    ~SCRATCH() {
        for (CObject* o : order)
            delete o;
    }
};

void WalkBase(CFieldWalk& w, CObject& o) {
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

bool Fail(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
}

}  // namespace

void SaveWorld(const CGame& game, CSnapWriter& w) {
    w.Put(game.levelIndex);
    w.Put(game.level == nullptr ? -1 : static_cast<int32_t>(game.level - levelMaps));
    w.Put(game.scrollX);
    w.Put(game.nextColumn);
    w.Put(blinkPhase);
    w.Put(blinkCounter);
    w.Put(blinkStep);
    CBimlo::WalkPicture(w);
    int32_t hero = -1, index = 0;
    for (const CObject* o : game.objects) {
        if (o == game.hero) hero = index;
        ++index;
    }
    w.Put(hero);
    w.Put(static_cast<int32_t>(game.objects.size()));
    for (CObject* o : game.objects) {
        w.Put(CObject::PoolSlot(o));
        // The class's number goes first, so that a reader knows what to make.
        CSkipWalk skip;
        w.Put(o->WalkFields(skip));
        WalkBase(w, *o);
        o->WalkFields(w);
    }
}

bool LoadWorld(CSnapReader& r, CGame* apply, const uint64_t* wantState, std::string* error) {
    // Twice over the same bytes: first into heap objects, which shows the
    // part whole and gives its checksum while the game is untouched; then,
    // if asked, into the game.
    const CSnapReader start = r;
    WORLDSTATE world{};
    int32_t levelSlot = 0, heroIndex = 0, count = 0;
    SCRATCH scratch;
    bool picture = false;
    int32_t colour = 0;
    const auto header = [&](CSnapReader& in) {
        world.levelIndex = in.Get();
        levelSlot = in.Get();
        world.scrollX = in.Get();
        world.nextColumn = in.Get();
        world.blinkPhase = in.Get();
        world.blinkCounter = in.Get();
        world.blinkStep = in.Get();
        in.Bool(picture);
        colour = in.Get();
        heroIndex = in.Get();
        count = in.Get();
    };
    header(r);
    if (!r.Ok()) return Fail(error, "the world's part is damaged or cut short");
    if (world.levelIndex < 0 || world.levelIndex > levelCount || levelSlot < -1 ||
        levelSlot >= levelCount)
        return Fail(error, "the level is not one of the game's");
    if (count < 0 || count > OBJECT_SLOT_COUNT)
        return Fail(error, "the number of objects is out of range");
    if (heroIndex < -1 || heroIndex >= count) return Fail(error, "the hero is not an object");
    int32_t lastSlot = -1;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t slot = r.Get();
        const int32_t number = r.Get();
        if (!r.Ok()) return Fail(error, "the objects are cut short");
        // Address order is the walking order, so the slots rise.
        if (slot <= lastSlot || slot >= OBJECT_SLOT_COUNT)
            return Fail(error, "object " + std::to_string(i) + " has a slot out of order");
        lastSlot = slot;
        CObject* o = MakeBlank(number, apply, -1);
        if (o == nullptr)
            return Fail(error, "object " + std::to_string(i) + " is of no known class");
        scratch.order.push_back(o);
        WalkBase(r, *o);
        o->WalkFields(r);
        if (!r.Ok()) return Fail(error, "the objects are cut short");
        if ((i == heroIndex) != (number == CLASS_BIMLO))
            return Fail(error, "the hero is not the one hero");
        const bool ours = apply != nullptr && [&] {
            for (const CObject* each : apply->objects)
                if (CObject::PoolSlot(each) == slot) return true;
            return false;
        }();
        if (apply != nullptr && !ours && !CObject::PoolSlotFree(slot))
            return Fail(error, "pool slot " + std::to_string(slot) + " is taken");
    }
    world.hero = heroIndex < 0 ? nullptr : scratch.order[heroIndex];
    world.order = &scratch.order;
    if (wantState != nullptr && StateChecksum(world) != *wantState)
        return Fail(error, "the world does not give the state's checksum");
    if (apply == nullptr) return true;

    CGame& game = *apply;
    game.DeleteAll();
    CSnapReader again = start;
    header(again);
    for (int32_t i = 0; i < count; ++i) {
        const int32_t slot = again.Get();
        CObject* o = MakeBlank(again.Get(), &game, slot);
        WalkBase(again, *o);
        o->WalkFields(again);
        game.AddObject(o);
        if (i == heroIndex) game.hero = static_cast<CBimlo*>(o);
    }
    game.levelIndex = world.levelIndex;
    game.level = levelSlot < 0 ? nullptr : &levelMaps[levelSlot];
    game.scrollX = world.scrollX;
    game.nextColumn = world.nextColumn;
    blinkPhase = world.blinkPhase;
    blinkCounter = world.blinkCounter;
    blinkStep = world.blinkStep;
    std::vector<uint8_t> phases;
    CSnapWriter put(phases);
    put.Bool(picture);
    put.Put(colour);
    CSnapReader phasesBack(phases.data(), phases.size());
    CBimlo::WalkPicture(phasesBack);
    r = again;
    return true;
}
