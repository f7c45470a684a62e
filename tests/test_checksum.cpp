// The state checksum sees every class's own fields, and nothing that differs
// between two identical runs.
#include <gtest/gtest.h>

#include <functional>
#include <set>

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
#include "tests/support/world_fixture.h"
#include "world/checksum.h"

namespace {

// One world class: how to make one, and a change of each of its own fields
// (none for the classes that have no fields of their own).
struct CLASSCASE {
    const char* name;
    // Builds the object on the heap at (32, 64). The test that calls this puts it in the world and
    // later removes and deletes it itself.
    std::function<CObject*(CGame*)> make;
    // The changes run in list order on one object and are not undone, so later ones act on an
    // object already altered by the earlier ones.
    std::vector<std::function<void(CObject*)>> changes;
};

// Wraps a change typed for one class so that changes for different classes fit in one list. T has
// to be spelled out at the call, because a lambda is not deduced as a function pointer, and the
// lambda must capture nothing to convert to one.
template <class T>
std::function<void(CObject*)> Set(void (*change)(T*)) {
    // The cast is unchecked: a row whose changes name another class than its make function builds
    // would write through the wrong type.
    return [change](CObject* o) { change(static_cast<T*>(o)); };
}

// The table is built afresh on each call. A class with a new field of its own needs another change
// in its row, and a new class needs a row, or the tests below pass without looking at it.
std::vector<CLASSCASE> Classes() {
    return {
        {"CBimlo",
         [](CGame* g) { return new CBimlo(g, 32, 64, FORM_SMALL); },
         {Set<CBimlo>([](CBimlo* o) { o->form = FORM_FIRE; }),
          Set<CBimlo>([](CBimlo* o) { o->frame += 1; }),
          Set<CBimlo>([](CBimlo* o) { o->facingLeft = !o->facingLeft; }),
          Set<CBimlo>([](CBimlo* o) { o->moveCmd += 1; }),
          Set<CBimlo>([](CBimlo* o) { o->run = !o->run; }),
          Set<CBimlo>([](CBimlo* o) { o->onGround = !o->onGround; }),
          Set<CBimlo>([](CBimlo* o) { o->growRequest += 1; }),
          Set<CBimlo>([](CBimlo* o) { o->starTimer += 1; }),
          Set<CBimlo>([](CBimlo* o) { o->hurtTimer += 1; })}},
        {"CBeetleDemon",
         [](CGame* g) { return new CBeetleDemon(g, 32, 64); },
         {Set<CBeetleDemon>([](CBeetleDemon* o) { o->frame += 1; }),
          Set<CBeetleDemon>([](CBeetleDemon* o) { o->ticks += 1; }),
          Set<CBeetleDemon>([](CBeetleDemon* o) { o->facingRight = !o->facingRight; }),
          Set<CBeetleDemon>([](CBeetleDemon* o) { o->kickReady = !o->kickReady; })}},
        {"CTortoiseDemon",
         [](CGame* g) { return new CTortoiseDemon(g, 32, 64); },
         {Set<CTortoiseDemon>([](CTortoiseDemon* o) { o->frame += 1; }),
          Set<CTortoiseDemon>([](CTortoiseDemon* o) { o->ticks += 1; }),
          Set<CTortoiseDemon>([](CTortoiseDemon* o) { o->facingRight = !o->facingRight; }),
          Set<CTortoiseDemon>([](CTortoiseDemon* o) { o->kickReady = !o->kickReady; })}},
        {"CFlyTortoiseDemon",
         [](CGame* g) { return new CFlyTortoiseDemon(g, 32, 64); },
         {Set<CFlyTortoiseDemon>([](CFlyTortoiseDemon* o) { o->frame += 1; }),
          Set<CFlyTortoiseDemon>([](CFlyTortoiseDemon* o) { o->ticks += 1; }),
          Set<CFlyTortoiseDemon>([](CFlyTortoiseDemon* o) { o->facingRight = !o->facingRight; })}},
        {"CClipDemon",
         [](CGame* g) { return new CClipDemon(g, 32, 64); },
         {Set<CClipDemon>([](CClipDemon* o) { o->frame += 1; }),
          Set<CClipDemon>([](CClipDemon* o) { o->ticks += 1; }),
          Set<CClipDemon>([](CClipDemon* o) { o->cycleTicks += 1; }),
          Set<CClipDemon>([](CClipDemon* o) { o->topY += 1; })}},
        {"CFungusDemon",
         [](CGame* g) { return new CFungusDemon(g, 32, 64); },
         {Set<CFungusDemon>([](CFungusDemon* o) { o->frame += 1; }),
          Set<CFungusDemon>([](CFungusDemon* o) { o->ticks += 1; })}},
        {"CBrick",
         [](CGame* g) { return new CBrick(g, 32, 64, 0); },
         {Set<CBrick>([](CBrick* o) { o->homeY += 1; }),
          Set<CBrick>([](CBrick* o) { o->bumpTicks += 1; }),
          Set<CBrick>([](CBrick* o) { o->content += 1; })}},
        {"CQuestion",
         [](CGame* g) { return new CQuestion(g, 32, 64, 1); },
         {Set<CQuestion>([](CQuestion* o) { o->homeY += 1; }),
          Set<CQuestion>([](CQuestion* o) { o->bumpTicks += 1; }),
          Set<CQuestion>([](CQuestion* o) { o->content += 1; })}},
        {"CCoin",
         [](CGame* g) { return new CCoin(g, 32, 64); },
         {Set<CCoin>([](CCoin* o) { o->homeY += 1; }),
          Set<CCoin>([](CCoin* o) { o->spinFrame += 1; }),
          Set<CCoin>([](CCoin* o) { o->spinRising = !o->spinRising; })}},
        {"CFlower",
         [](CGame* g) { return new CFlower(g, 32, 64); },
         {Set<CFlower>([](CFlower* o) { o->riseFromY += 1; }),
          Set<CFlower>([](CFlower* o) { o->frame += 1; })}},
        {"CStar",
         [](CGame* g) { return new CStar(g, 32, 64); },
         {Set<CStar>([](CStar* o) { o->riseFromY += 1; }),
          Set<CStar>([](CStar* o) { o->frame += 1; })}},
        {"CFungus", [](CGame* g) { return new CFungus(g, 32, 64); }, {Set<CFungus>([](CFungus* o) {
             o->riseFromY += 1;
         })}},
        {"CBullet",
         [](CGame* g) { return new CBullet(g, 32, 64, false); },
         {Set<CBullet>([](CBullet* o) { o->frame += 1; })}},
        {"CBrokenBrick", [](CGame* g) { return new CBrokenBrick(g, 32, 64, 2, -4); }, {}},
        {"CGround", [](CGame* g) { return new CGround(g, 32, 64); }, {}},
        {"CPipeBody", [](CGame* g) { return new CPipeBody(g, 32, 64); }, {}},
        {"CPipeTop", [](CGame* g) { return new CPipeTop(g, 32, 64); }, {}},
        {"CStone", [](CGame* g) { return new CStone(g, 32, 64); }, {}},
    };
}

class Checksum : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // These three are globals outside the game object and part of the checksum, so a fresh
        // world alone would not give two tests the same starting state.
        blinkPhase = blinkCounter = blinkStep = 0;
    }
};

// Puts one object at a time into the world, so a checksum difference can come from nothing but
// that object's fields.
TEST_F(Checksum, SeesEachClassesOwnFields) {
    std::set<int32_t> numbers;
    for (const CLASSCASE& c : Classes()) {
        SCOPED_TRACE(c.name);
        CObject* o = c.make(&game);
        game.AddObject(o);
        // WalkFields needs a visitor, but here just its return value, the class number, is wanted.
        // The visitor gets references it could write through; the empty bodies leave the object as
        // it was.
        struct : CFieldWalk {
            void Int32(int32_t&) override {}
            void Bool(bool&) override {}
        } look;
        const int32_t number = o->WalkFields(look);
        EXPECT_NE(number, CLASS_NONE);
        // insert reports false in second when the number is already in the set, which catches two
        // classes sharing one number.
        EXPECT_TRUE(numbers.insert(number).second) << "class number " << number << " twice";
        const uint64_t before = StateChecksum(game);
        for (size_t i = 0; i < c.changes.size(); ++i) {
            c.changes[i](o);
            const uint64_t after = StateChecksum(game);
            EXPECT_NE(after, before) << "field change " << i << " not seen";
        }
        // The object leaves the set before it is freed, so the next round's checksum does not meet
        // a dangling pointer.
        game.objects.erase(o);
        delete o;
    }
    // A repeated number would leave the set smaller than the table: 18 rows need 18 different
    // numbers.
    EXPECT_EQ(numbers.size(), Classes().size());
}

// Two objects alike in every common field, and with no fields of their
// own, but of different classes.
TEST_F(Checksum, SeesTheClass) {
    CObject* pipe = Add<CPipeBody>(0, 0);
    // Position is not in the list because both objects are created at (0, 0). The other common
    // fields may differ between the two classes, so they are carried over by hand.
    const int32_t common[] = {pipe->kind,  pipe->state, pipe->width, pipe->height,
                              pipe->layer, pipe->vx,    pipe->vy};
    const uint64_t withPipe = StateChecksum(game);
    // The pipe has to go before the stone comes, since a second object in the world would change
    // the checksum whatever its class.
    game.objects.erase(pipe);
    delete pipe;
    CObject* stone = Add<CStone>(0, 0);
    // Same order as the values saved from the pipe, as the loop pairs them by index. A field added
    // to one list must go into the other, and the 7 in the loop must grow with them.
    int32_t* fields[] = {&stone->kind,  &stone->state, &stone->width, &stone->height,
                         &stone->layer, &stone->vx,    &stone->vy};
    for (size_t i = 0; i < 7; ++i)
        *fields[i] = common[i];
    // With all the fields made equal, the class is what is left to tell the two worlds apart.
    EXPECT_NE(StateChecksum(game), withPipe);
}

TEST_F(Checksum, SeesTheWorldAndTheCommonFields) {
    CBimlo* hero = Hero(32, 64);
    CTestBox* box = Block(80, 64);
    // The lambdas work on the live game, globals and box by reference. Clearing game.hero changes
    // just the pointer; the hero object stays in the world.
    const std::vector<std::function<void()>> changes = {
        [&] { game.levelIndex += 1; },
        [&] { game.scrollX += 1; },
        [&] { game.nextColumn += 1; },
        [&] { blinkPhase += 1; },
        [&] { blinkCounter += 1; },
        [&] { blinkStep += 1; },
        [&] { game.hero = nullptr; },
        [&] { box->kind = KIND_ENEMY; },
        [&] { box->state = STATE_DYING; },
        [&] { box->x += 1; },
        [&] { box->y += 1; },
        [&] { box->width += 1; },
        [&] { box->height += 1; },
        [&] { box->vx += 1; },
        [&] { box->vy += 1; },
        [&] { box->layer += 1; },
    };
    // Each change is compared with the state just before it and not with the start. Since the
    // changes pile up, a field the checksum misses shows as two equal neighbours.
    uint64_t last = StateChecksum(game);
    for (size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        const uint64_t now = StateChecksum(game);
        EXPECT_NE(now, last) << "change " << i << " not seen";
        last = now;
    }
    // Puts back the pointer that one of the changes cleared.
    game.hero = hero;
}

// The second value starts with a zero digit and uses all the letters, so it shows the padding, the
// digit order and the case together.
TEST(ChecksumText, SixteenLowerCaseHexDigits) {
    EXPECT_EQ(StateHex(0), "0000000000000000");
    EXPECT_EQ(StateHex(0x0123456789ABCDEFu), "0123456789abcdef");
}

}  // namespace
