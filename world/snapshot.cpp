#include "world/snapshot.h"

#include <algorithm>
#include <optional>
#include <typeinfo>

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

namespace {

// A blank object of a class, in the pool slot given or (slot < 0) at `at`;
// null for a class that is not in the list or a slot that is taken.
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

#define TAVRONA_CLASS_NUMBER_OF(name, num, type, args) num,
constexpr int32_t CLASS_LAST = std::max({TAVRONA_CLASS_LIST(TAVRONA_CLASS_NUMBER_OF)});
#undef TAVRONA_CLASS_NUMBER_OF

// Notes what a class's walk visits: 'i' for an int32, 'b' for a bool.
class CLayoutWalk final : public CFieldWalk {
public:
    void Int32(int32_t&) override { layout += 'i'; }
    void Bool(bool&) override { layout += 'b'; }
    std::string layout;
};

// What the check and the restore know of each class, learnt once from a
// blank object of it: its type, and the fields its walk visits (the same ones
// every time), so that an object's own bytes are checked without making or
// walking anything. Only read once made.
struct CLASSINFO {
    const std::type_info* type = nullptr;  // null: no class has this number
    size_t bytes = 0;                      // the layout's in a snapshot
    bool bools = false;                    // whether the layout has any
    std::string layout;
};

// The table, indexed by the class's number, fetched once for a whole pass.
const CLASSINFO* Classes() {
    struct TABLE {
        CLASSINFO of[CLASS_LAST + 1];
        TABLE() {
            alignas(std::max_align_t) unsigned char blank[OBJECT_SLOT_SIZE];
            for (int32_t n = 1; n <= CLASS_LAST; ++n) {
                CObject* o = MakeBlank(n, nullptr, -1, blank);
                if (o == nullptr) continue;
                CLASSINFO& c = of[n];
                c.type = &typeid(*o);
                CLayoutWalk walk;
                o->WalkFields(walk);
                o->~CObject();
                c.layout = walk.layout;
                for (char kind : c.layout)
                    c.bytes += kind == 'b' ? 1 : 4;
                c.bools = c.layout.find('b') != std::string::npos;
            }
        }
    };
    static const TABLE table;
    return table.of;
}

// A class's entry, or null for a number that is none.
const CLASSINFO* Find(const CLASSINFO* classes, int32_t number) {
    return number >= 1 && number <= CLASS_LAST && classes[number].type != nullptr ? &classes[number]
                                                                                  : nullptr;
}

// A template, so that the writer's and the reader's own calls are made
// without the virtual ones. The checksum hashes the same nine fields with the
// speeds before the layer: its bytes are in every recorded tape and these in
// every savestate, so the two orders stay as they are.
template <class WALK, class BASE>
void WalkBase(WALK& w, BASE& o) {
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

// An object's pool slot, its class's number and its common fields: one
// bounds check for the lot, then plain stores and loads.
constexpr size_t OBJECT_HEAD = 11 * 4;

struct RAWOUT {
    uint8_t* p;
    void Int32(int32_t& v) {
        StoreInt32(p, v);
        p += 4;
    }
};

// Reads bytes already checked: no bounds, no failing. RAWIN for the common
// fields, CCheckedReader for a class's own walk.
struct RAWIN {
    const uint8_t* p;
    void Int32(int32_t& v) {
        v = LoadInt32(p);
        p += 4;
    }
};

class CCheckedReader final : public CFieldWalk {
public:
    explicit CCheckedReader(const uint8_t* p) : p(p) {}
    void Int32(int32_t& v) override {
        v = LoadInt32(p);
        p += 4;
    }
    void Bool(bool& v) override { v = *p++ == 1; }
    const uint8_t* p;
};

// No game puts anything this far off, and within them no sum of a position,
// a size, a speed and the scroll can overflow: an edited state is refused
// rather than played into undefined arithmetic.
constexpr int32_t FAR_OFF = 1 << 22;
constexpr int32_t LARGEST = 1 << 10;  // a box's side, a speed

bool Within(int32_t v, int32_t low, int32_t high) {
    return v >= low && v <= high;
}

// The common fields alone, read for a check in registers rather than into
// an object.
struct COMMON {
    int32_t kind, state, x, y, width, height, layer, vx, vy;
};

bool BoxSound(const COMMON& o) {
    return Within(o.x, -FAR_OFF, FAR_OFF) && Within(o.y, -FAR_OFF, FAR_OFF) &&
           Within(o.width, 0, LARGEST) && Within(o.height, 0, LARGEST) &&
           Within(o.vx, -LARGEST, LARGEST) && Within(o.vy, -LARGEST, LARGEST);
}

// Out of line and marked cold, so that the object loop's string work takes
// neither registers nor room there.
[[gnu::cold, gnu::noinline]] bool Fail(std::string* error, const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
}

[[gnu::cold, gnu::noinline]] bool Fail(std::string* error, const char* why) {
    return Fail(error, std::string(why));
}

// "object I WHAT".
[[gnu::cold, gnu::noinline]] bool FailObject(std::string* error, int32_t i, const char* what) {
    return Fail(error, "object " + std::to_string(i) + " " + what);
}

[[gnu::cold, gnu::noinline]] bool FailSlot(std::string* error, int32_t slot) {
    return Fail(error, "pool slot " + std::to_string(slot) + " is taken");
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
        uint8_t* head = w.Claim(OBJECT_HEAD);
        StoreInt32(head, CObject::PoolSlot(o));
        // The class's number goes first, so that a reader knows what to make;
        // the walk that writes the fields tells it, so it is filled in after.
        const size_t number = w.Size() - OBJECT_HEAD + 4;
        RAWOUT out{head + 8};
        WalkBase(out, *o);
        w.PutAt(number, o->WalkFields(w));
    }
}

namespace {

// One checked object into the checksum, through a blank object made here,
// so that the check writes nothing it shares with another check. Out of
// line: only savestates ask for a checksum.
[[gnu::noinline]] void HashObject(CStateHash& hash, int32_t number, const uint8_t* common,
                                  const uint8_t* fields) {
    alignas(std::max_align_t) unsigned char blank[OBJECT_SLOT_SIZE];
    CObject* o = MakeBlank(number, nullptr, -1, blank);
    CCheckedReader walk(common);
    WalkBase(walk, *o);
    walk.p = fields;
    o->WalkFields(walk);
    hash.Object(*o);
    o->~CObject();
}

}  // namespace

bool CheckWorld(CSnapReader& r, const uint64_t* wantState, const CGame* into, bool* sameSlots,
                std::string* error) {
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
    const int32_t starColour = r.Get();
    const int32_t heroIndex = r.Get();
    const int32_t count = r.Get();
    if (!r.Ok()) return Fail(error, "the world's part is damaged or cut short");
    // Kept as 0xRRGGBB; anything above would not come back as it was saved.
    if (starColour < 0 || starColour > 0xFFFFFF)
        return Fail(error, "the hero's star colour is no colour");
    // The levels of the game it goes into; for a check alone, as many as a
    // pack may have: a state of a pack longer than the built-in one is whole.
    const int32_t levelCount =
        into != nullptr ? static_cast<int32_t>(into->pack->maps.size()) : PACK_MAX_LEVELS;
    if (world.levelIndex < 0 || world.levelIndex > levelCount || levelSlot < -1 ||
        levelSlot >= levelCount)
        return Fail(error, "the level is not one of the game's");
    if (count < 0 || count > OBJECT_SLOT_COUNT)
        return Fail(error, "the number of objects is out of range");
    if (!Within(world.scrollX, -FAR_OFF, FAR_OFF))
        return Fail(error, "the scroll position is out of range");
    if (heroIndex < -1 || heroIndex >= count) return Fail(error, "the hero is not an object");
    std::optional<CStateHash> hash;
    if (wantState != nullptr) {
        world.hero = heroIndex;
        world.count = count;
        hash.emplace(world);
    }
    // The game's own objects, in rising slots as the snapshot's: their slots
    // are free once it is replaced.
    CObject* const* own = nullptr;
    CObject* const* ownEnd = nullptr;
    if (into != nullptr) {
        own = into->InOrder().data();
        ownEnd = own + into->InOrder().size();
    }
    const CLASSINFO* classes = Classes();
    // Whether the game's objects take exactly the snapshot's slots: then the
    // restore need not look for them.
    bool same = true;
    // Plain pointers over the objects' bytes, in registers for the whole loop.
    const uint8_t* const begin = r.Take(0);
    const uint8_t* p = begin;
    // Every object takes its head; what is left over must hold the fields
    // of those that have some. One test for all the heads.
    if (r.Left() / OBJECT_HEAD < static_cast<size_t>(count))
        return Fail(error, "the objects are cut short");
    size_t spare = r.Left() - static_cast<size_t>(count) * OBJECT_HEAD;
    int32_t lastSlot = -1;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* const head = p;
        const int32_t slot = LoadInt32(head);
        const int32_t number = LoadInt32(head + 4);
        p += OBJECT_HEAD;
        // Address order is the walking order, so the slots rise.
        if (slot <= lastSlot || slot >= OBJECT_SLOT_COUNT)
            return FailObject(error, i, "has a slot out of order");
        lastSlot = slot;
        const CLASSINFO* info = Find(classes, number);
        if (info == nullptr) return FailObject(error, i, "is of no known class");
        // Most classes have no fields of their own: they take no bytes, and
        // the next object's place is then known without waiting for this one's.
        const uint8_t* const fields = p;
        if (info->bytes > 0) {
            if (spare < info->bytes) return Fail(error, "the objects are cut short");
            spare -= info->bytes;
            p += info->bytes;
            for (size_t k = 0, at = 0; info->bools && k < info->layout.size(); ++k) {
                if (info->layout[k] == 'i') {
                    at += 4;
                } else if (fields[at++] > 1) {
                    return FailObject(error, i, "has a bool that is neither 0 nor 1");
                }
            }
        }
        COMMON common;
        RAWIN in{head + 8};
        WalkBase(in, common);
        if (!BoxSound(common)) return FailObject(error, i, "has its box or speed out of range");
        if ((i == heroIndex) != (number == CLASS_BIMLO))
            return Fail(error, "the hero is not the one hero");
        if (into != nullptr) {
            int32_t ownSlot = -1;
            if (own != ownEnd && CObject::InSlot(*own, slot)) {
                ownSlot = slot;
            } else {
                while (own != ownEnd && (ownSlot = CObject::PoolSlot(*own)) < slot) {
                    ++own;
                    same = false;  // one of the game's that the snapshot has not
                }
            }
            if (own != ownEnd && ownSlot == slot) {
                ++own;
            } else if (!CObject::PoolSlotFree(slot)) {
                return FailSlot(error, slot);
            } else {
                same = false;
            }
        }
        if (hash) HashObject(*hash, number, head + 8, fields);
    }
    r.Take(static_cast<size_t>(p - begin));
    if (hash && hash->Digest() != *wantState)
        return Fail(error, "the world does not give the state's checksum");
    if (sameSlots != nullptr) *sameSlots = into != nullptr && same && own == ownEnd;
    return true;
}

namespace {

// The same type_info object first: one load, where comparing two takes
// their names.
bool SameType(const CObject& o, const std::type_info& type) {
    const std::type_info& its = typeid(o);
    return &its == &type || its == type;
}

// The object for slot `slot` at `next` in the game's order, the game's own
// before that slot gone: the one there when it is of the class, else a new
// one. Out of line: going back a few ticks, it is seldom needed.
[[gnu::noinline]] CObject* Place(CGame& game, size_t next, int32_t slot, int32_t number,
                                 const std::type_info& type) {
    const std::vector<CObject*>& now = game.InOrder();
    while (next < now.size() && CObject::PoolSlot(now[next]) < slot)
        game.RemoveObject(now[next]);
    if (next < now.size() && CObject::PoolSlot(now[next]) == slot) {
        CObject* there = now[next];
        if (SameType(*there, type)) return there;
        game.RemoveObject(there);
    }
    // Into the slot just freed or never taken, so at `next`.
    CObject* o = MakeBlank(number, &game, slot);
    game.AddObject(o);
    return o;
}

}  // namespace

void LoadWorld(CSnapReader& r, CGame& game, bool sameSlots) {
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
    // they are: going back a few ticks changes few of them. Those before
    // `next` are the snapshot's; from `next` on the game's own, in rising
    // slots, so a new object joins at `next`.
    const std::vector<CObject*>& now = game.InOrder();
    size_t next = 0;
    const CLASSINFO* classes = Classes();
    // A plain pointer that stays in a register: a reader passed to a virtual
    // walk would be kept in memory, and each object would wait on the last.
    const uint8_t* const objects = r.Take(0);
    const uint8_t* p = objects;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t slot = LoadInt32(p);
        const CLASSINFO& info = *Find(classes, LoadInt32(p + 4));
        CObject* o =
            sameSlots && SameType(*now[next], *info.type)
                ? now[next]
                : Place(game, next, slot, static_cast<int32_t>(&info - classes), *info.type);
        ++next;
        RAWIN base{p + 8};
        WalkBase(base, *o);
        // The box and the scroll changed behind the grid's back. Before the
        // class's own walk, which cannot move the box, so that the box is
        // still in registers.
        game.Moved(o);
        p += OBJECT_HEAD;
        if (info.bytes > 0) {
            CCheckedReader own(p);
            o->WalkFields(own);
            p += info.bytes;
        }
    }
    r.Take(static_cast<size_t>(p - objects));
    while (now.size() > next)
        game.RemoveObject(now.back());
    // The game's objects are now the snapshot's, in its order.
    game.hero = heroIndex < 0 ? nullptr : static_cast<CBimlo*>(now[static_cast<size_t>(heroIndex)]);
}
