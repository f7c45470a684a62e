// The enemies in small scenes of blocks, the hero and each other: walking and
// turning, what every hit does, the shell machine, the hopping flyer and the
// pipe plant's cycle.
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "objects/beetledemon.h"
#include "objects/bullet.h"
#include "objects/clipdemon.h"
#include "objects/flytortoisedemon.h"
#include "objects/fungusdemon.h"
#include "objects/shell.h"
#include "objects/tortoisedemon.h"
#include "tests/support/world_fixture.h"

namespace {

// y grows downward, so a body stands here when y is 200 minus its height: 184 for one 16 high, 176
// for one 24 high.
constexpr int GROUND_TOP = 200;

using Sounds = std::vector<SOUNDREQUEST>;

class EnemyTest : public WorldTest {
protected:
    // Reaches from x = -2000 to 2000, wide enough that nothing in these tests walks or slides off
    // its end.
    CTestBox* Ground() { return Block(-2000, GROUND_TOP, 4000, 16); }

    // Stands an object on the ground with its left edge at x.
    template <class T>
    T* OnGround(int x) {
        // Created at (0, 0) first, because the height is known only once the object exists.
        // Setting x and y outright also drops any offset its constructor adds, such as the 8
        // pixels of a 24-high enemy.
        T* o = Add<T>(0, 0);
        o->x = x;
        o->y = GROUND_TOP - o->height;
        // The position was written directly and not through MoveObject, so the game has to be told
        // of it.
        game.Moved(o);
        return o;
    }

    // Empties the world between the cases of one test.
    void Clear() {
        // Takes the ground and the hero away as well. A later case has to build its scene again
        // and must not use pointers from the one before.
        game.DeleteAll();
        soundLog.clear();
    }

    // Looks an object up by its run-time class, for things the game creates itself during a test.
    // Gives nullptr if there is none, and if several match, whichever comes first in the set.
    template <class T>
    T* FindNew(const CObject* besides) {
        for (CObject* o : game.objects)
            if (o != besides)
                if (T* t = dynamic_cast<T*>(o)) return t;
        return nullptr;
    }
};

// ---------------------------------------------------------------------------
// Every enemy and the hero: who hurts whom on which contact.

struct ENEMYCLASS {
    const char* name;
    CObject* (*make)(CGame*);
    bool plant;  // the plant has no safe side
};

// googletest finds this by its name and argument type and prints the class name for a parameter,
// in place of the raw bytes of the struct.
void PrintTo(const ENEMYCLASS& c, std::ostream* os) {
    *os << c.name;
}

// Each instantiation is a plain function with the same signature, so constructors of different
// classes can sit in one table.
template <class T>
CObject* Make(CGame* game) {
    return new T(game, 0, 0);
}

const ENEMYCLASS ENEMY_CLASSES[] = {
    {"Walker", Make<CFungusDemon>, false}, {"Tortoise", Make<CTortoiseDemon>, false},
    {"Beetle", Make<CBeetleDemon>, false}, {"Flyer", Make<CFlyTortoiseDemon>, false},
    {"Plant", Make<CClipDemon>, true},
};

// Who moves, and which way. The values also index the names below, so both lists must keep the
// same order.
enum Approach {
    HERO_WALKS_INTO,
    ENEMY_WALKS_INTO,
    ENEMY_FALLS_ON,
    HERO_JUMPS_INTO,
    HERO_LANDS_ON,
    ENEMY_RISES_INTO,
};
const char* const APPROACH_NAMES[] = {"HeroWalksIntoIt", "ItWalksIntoHero", "ItFallsOnHero",
                                      "HeroJumpsIntoIt", "HeroLandsOnIt",   "ItRisesIntoHero"};

// EnemyTest already brings in the googletest base class, so the parameter comes from
// WithParamInterface; TestWithParam would bring in that base a second time.
class HeroContact : public EnemyTest,
                    public ::testing::WithParamInterface<std::tuple<ENEMYCLASS, Approach>> {};

// Runs 5 enemies times 6 approaches. Each case leaves a gap of one or two pixels and then makes a
// single move longer than the gap, so exactly one body causes the contact.
TEST_P(HeroContact, HurtsTheHeroUnlessTheHeroComesDownOnIt) {
    const ENEMYCLASS& cls = std::get<0>(GetParam());
    const Approach approach = std::get<1>(GetParam());
    CObject* enemy = cls.make(&game);
    game.AddObject(enemy);
    enemy->x = 100;
    enemy->y = 100;
    game.Moved(enemy);
    // Read from the object because the classes differ: 16 for the walker and beetle, 24 for the
    // others.
    const int h = enemy->height;
    CBimlo* hero = Hero(0, 0, FORM_BIG);  // a big hero shows the hurt and survives it

    switch (approach) {
        case HERO_WALKS_INTO:
            // The hero is 16 wide, so its right edge is at 98, two short of the enemy, and a step
            // of 4 closes the gap. The y puts both bodies' feet on one level: with h = 16 the hero
            // spans 84 to 116.
            hero->SetPosition(82, 100 + h - 32);
            game.MoveObject(hero, 4, 0);
            break;
        case ENEMY_WALKS_INTO:
            // Right edge at 99, a gap of one, because the enemy moves just 2.
            hero->SetPosition(83, 100 + h - 32);
            game.MoveObject(enemy, -2, 0);
            break;
        case ENEMY_FALLS_ON:
            hero->SetPosition(100, 100 + h + 2);
            game.MoveObject(enemy, 0, 4);
            break;
        case HERO_JUMPS_INTO:
            hero->SetPosition(100, 100 + h + 2);
            game.MoveObject(hero, 0, -4);
            break;
        case HERO_LANDS_ON:
            // The big hero is 32 high, so its feet are at 98, two above the enemy's top.
            hero->SetPosition(100, 100 - 32 - 2);
            game.MoveObject(hero, 0, 4);
            break;
        case ENEMY_RISES_INTO:
            hero->SetPosition(100, 100 - 32 - 2);
            game.MoveObject(enemy, 0, -4);
            break;
    }

    // The contact at the hero's feet is the hero's stomp, not the enemy's blow.
    const bool stomp = approach == HERO_LANDS_ON || approach == ENEMY_RISES_INTO;
    // The plant hurts from all six directions, the other enemies from the four that are not
    // stomps.
    const bool hurt = cls.plant || !stomp;
    EXPECT_EQ(hero->hurtTimer, hurt ? 40 : 0);
    EXPECT_EQ(hero->growRequest, hurt ? -1 : 0);
    EXPECT_EQ(soundLog, Sounds{Effect(hurt ? SOUND_ATTACK_BIMLO : SOUND_ATTACK_DEMON)});
    if (stomp) {
        EXPECT_EQ(hero->vy, -10);  // bounced, off the plant too
    }
    // What a stomp does to the enemy differs by class and is checked in the tests further down. A
    // blow to the hero must leave any of them alive.
    if (hurt) {
        EXPECT_EQ(enemy->state, STATE_ALIVE);
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllEnemies, HeroContact,
    ::testing::Combine(::testing::ValuesIn(ENEMY_CLASSES),
                       ::testing::Values(HERO_WALKS_INTO, ENEMY_WALKS_INTO, ENEMY_FALLS_ON,
                                         HERO_JUMPS_INTO, HERO_LANDS_ON, ENEMY_RISES_INTO)),
    [](const ::testing::TestParamInfo<std::tuple<ENEMYCLASS, Approach>>& info) {
        // Joins to a name such as WalkerHeroLandsOnIt. googletest accepts only letters, digits and
        // underscores here and needs each name to be unique.
        return std::string(std::get<0>(info.param).name) + APPROACH_NAMES[std::get<1>(info.param)];
    });

// The constructor's offsets in numbers: a 24-high body starts at 64 + 8 = 72 and ends at 96, the
// bottom of two 16-high cells. The plant is also moved right by (32 - 16) / 2 = 8, to 104.
TEST_F(EnemyTest, MapCellsPlaceEachEnemyInItsCell) {
    struct CASE {
        int code;
        int x, y, width, height, layer, vx;
    };
    // Cell corner (96, 64). 24-high bodies fill the lower half of the cell and
    // the cell below; the plant is centred on the 32-wide pipe under it.
    const CASE cases[] = {
        {11, 96, 64, 16, 16, 0, -2},   // walker
        {12, 96, 72, 16, 24, 0, -2},   // tortoise
        {13, 96, 72, 16, 24, 0, -2},   // flyer
        {14, 104, 72, 16, 24, -1, 0},  // plant, behind the pipe
        {17, 96, 64, 16, 16, 0, -3},   // beetle
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.code);
        Clear();
        game.CreateObject(96, 64, c.code);
        ASSERT_EQ(game.objects.size(), 1u);
        const CObject* o = *game.objects.begin();
        EXPECT_EQ(o->kind, KIND_ENEMY);
        EXPECT_EQ(o->state, STATE_ALIVE);
        EXPECT_EQ(o->x, c.x);
        EXPECT_EQ(o->y, c.y);
        EXPECT_EQ(o->width, c.width);
        EXPECT_EQ(o->height, c.height);
        EXPECT_EQ(o->layer, c.layer);
        EXPECT_EQ(o->vx, c.vx);
        EXPECT_EQ(o->vy, 0);
    }
}

// ---------------------------------------------------------------------------
// The walking enemy.

TEST_F(EnemyTest, WalkerWalksLeftAlternatingFramesEveryFiveTicks) {
    Ground();
    CFungusDemon* d = OnGround<CFungusDemon>(100);
    for (int t = 1; t <= 12; ++t) {
        SCOPED_TRACE(t);
        // Update is called on the enemy itself, so nothing else in the scene moves.
        d->Update();
        EXPECT_EQ(d->x, 100 - 2 * t);
        EXPECT_EQ(d->y, GROUND_TOP - 16);
        EXPECT_EQ(d->vy, 0);
        // Frame 0 for ticks 1 to 4, frame 1 for ticks 5 to 9, and frame 0 again from tick 10.
        EXPECT_EQ(d->frame, (t / 5) % 2);
        // Both start as true, so the checks below fail if GetFrame leaves them unwritten.
        bool flipX = true, flipY = true;
        EXPECT_EQ(d->GetFrame(&flipX, &flipY), SpriteFrame(SPR_FUNGUS_DEMON, d->frame));
        EXPECT_FALSE(flipX);
        EXPECT_FALSE(flipY);
    }
}

TEST_F(EnemyTest, WalkerTurnsAtEachOfTwoBlocks) {
    Ground();
    // The free space runs from this block's right edge at 76 to the other's left edge at 120. A
    // walker 16 wide can therefore have x from 76 to 104.
    CTestBox* left = Block(60, GROUND_TOP - 16);
    CTestBox* right = Block(120, GROUND_TOP - 16);
    CFungusDemon* d = OnGround<CFungusDemon>(90);

    std::vector<int> xs;
    for (int t = 0; t < 40; ++t) {
        d->Update();
        xs.push_back(d->x);
        ASSERT_GE(d->x, 76);
        ASSERT_LE(d->x, 104);
    }
    // 90 -> 76 in 7 ticks, turned on the 8th; 76 -> 104 in 14, turned on the 23rd.
    EXPECT_EQ(xs[6], 76);
    // xs[i] is the position after tick i + 1. The tick that meets the block is spent on turning,
    // which is why each end position appears twice.
    EXPECT_EQ(xs[7], 76);
    EXPECT_EQ(xs[8], 78);
    EXPECT_EQ(xs[21], 104);
    EXPECT_EQ(xs[22], 104);
    EXPECT_EQ(xs[23], 102);
    EXPECT_EQ(xs[36], 76);
    EXPECT_EQ(xs[37], 76);
    EXPECT_EQ(d->vx, 2);
    EXPECT_EQ(d->state, STATE_ALIVE);
    ASSERT_FALSE(left->contacts.empty());
    ASSERT_FALSE(right->contacts.empty());
    EXPECT_EQ(left->contacts[0].side, SIDE_LATERAL);
    // The box records a touch and a hit separately: a walker that turns at a block has touched it
    // without striking it.
    EXPECT_TRUE(left->hits.empty());
    EXPECT_TRUE(soundLog.empty());
}

TEST_F(EnemyTest, TwoWalkersThatMeetBothReverse) {
    Ground();
    CFungusDemon* a = OnGround<CFungusDemon>(100);
    CFungusDemon* b = OnGround<CFungusDemon>(60);
    // b walks right from 60 and a walks left from 100. The gap of 100 - 76 = 24 shrinks by 4 a
    // tick and is gone after 6, so 10 ticks are enough to see both turn.
    b->vx = 2;
    for (int t = 0; t < 10; ++t) {
        game.Tick();
        ASSERT_GE(a->x, b->x + 16) << "tick " << t;
    }
    EXPECT_EQ(a->vx, 2);
    EXPECT_EQ(b->vx, -2);
    EXPECT_EQ(a->state, STATE_ALIVE);
    EXPECT_EQ(b->state, STATE_ALIVE);
}

TEST_F(EnemyTest, StompedWalkerLiesFlatForTenTicksThenIsDead) {
    // In mid-air, so that any gravity would show.
    CFungusDemon* d = Add<CFungusDemon>(100, 100);
    // The small hero is 16 high, so its feet are two pixels above the walker and the move of 4
    // lands on it.
    CBimlo* hero = Hero(100, 100 - 16 - 2);
    game.MoveObject(hero, 0, 4);

    EXPECT_EQ(hero->state, STATE_ALIVE);
    EXPECT_EQ(hero->vy, -10);
    EXPECT_EQ(soundLog, Sounds{Effect(SOUND_ATTACK_DEMON)});
    EXPECT_EQ(d->state, STATE_DYING);
    EXPECT_EQ(d->frame, 2);
    EXPECT_EQ(d->layer, 1);
    bool flipX, flipY;
    EXPECT_EQ(d->GetFrame(&flipX, &flipY), SpriteFrame(SPR_FUNGUS_DEMON, 2));
    EXPECT_FALSE(flipY);

    // Update only changes the state. No Tick runs here, so the walker stays in the world and can
    // still be read once it is dead.
    for (int t = 1; t <= 9; ++t) {
        d->Update();
        EXPECT_EQ(d->state, STATE_DYING) << t;
    }
    d->Update();
    EXPECT_EQ(d->state, STATE_DEAD);
    // Neither falling nor drifting: a squashed walker stays where it was hit, unlike one that is
    // knocked out.
    EXPECT_EQ(d->x, 100);
    EXPECT_EQ(d->y, 100);
    EXPECT_EQ(soundLog.size(), 1u);
}

TEST_F(EnemyTest, SquashedWalkerStillBlocksOtherWalkers) {
    Ground();
    CFungusDemon* flat = OnGround<CFungusDemon>(60);
    // The hit is delivered by hand, with the walker as its own striker, so no hero is needed in
    // the scene.
    flat->OnHit(flat, HIT_STOMP);
    CFungusDemon* walker = OnGround<CFungusDemon>(78);
    walker->Update();
    // The flat one covers 60 to 76. The first step brings the walker edge to edge with it, and the
    // second is blocked and turns the walker round.
    EXPECT_EQ(walker->x, 76);
    walker->Update();
    EXPECT_EQ(walker->x, 76);
    EXPECT_EQ(walker->vx, 2);
}

TEST_F(EnemyTest, WalkerHits) {
    struct CASE {
        const char* name;
        int how;
        int byKind;
        int state;  // afterwards
        int frame;
        int vx, vy;
        bool flipY;
        Sounds sounds;
    };
    const Sounds none;
    const CASE cases[] = {
        {"bullet",
         HIT_DAMAGE,
         KIND_BULLET,
         STATE_DYING,
         0,
         2,
         -10,
         true,
         {Effect(SOUND_KILL_DEMON)}},
        {"star hero",
         HIT_DAMAGE,
         KIND_HERO,
         STATE_DYING,
         0,
         2,
         -10,
         true,
         {Effect(SOUND_KILL_DEMON)}},
        {"bumped block",
         HIT_BUMP,
         KIND_BLOCK,
         STATE_DYING,
         0,
         2,
         -10,
         true,
         {Effect(SOUND_KILL_DEMON)}},
        {"stomp", HIT_STOMP, KIND_HERO, STATE_DYING, 2, 0, 0, false, {Effect(SOUND_ATTACK_DEMON)}},
        {"bump by the hero", HIT_BUMP, KIND_HERO, STATE_ALIVE, 0, -2, 0, false, none},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        // The striker stands far away at (0, 0), as OnHit is called directly and the cases vary
        // just its kind.
        CTestBox* by = Add<CTestBox>(c.byKind, 0, 0);
        CFungusDemon* d = Add<CFungusDemon>(100, 100);
        d->OnHit(by, c.how);
        EXPECT_EQ(d->state, c.state);
        EXPECT_EQ(d->frame, c.frame);
        EXPECT_EQ(d->vx, c.vx);
        EXPECT_EQ(d->vy, c.vy);
        EXPECT_EQ(d->layer, c.state == STATE_DYING ? 1 : 0);
        // Starts as the opposite of what is expected, so the check passes only if GetFrame writes
        // it.
        bool flipX = true, flipY = !c.flipY;
        d->GetFrame(&flipX, &flipY);
        EXPECT_FALSE(flipX);
        EXPECT_EQ(flipY, c.flipY);
        EXPECT_EQ(soundLog, c.sounds);

        // Once down, nothing more happens to it.
        for (int how : {HIT_DAMAGE, HIT_STOMP, HIT_BUMP}) {
            // The one case that leaves the walker alive stops here, since a further hit would
            // rightly take it down.
            if (c.state == STATE_ALIVE) break;
            d->OnHit(by, how);
        }
        EXPECT_EQ(d->frame, c.frame);
        EXPECT_EQ(d->vy, c.vy);
        EXPECT_EQ(soundLog, c.sounds);
    }
}

TEST_F(EnemyTest, KnockedOutWalkerHopsDriftsAndFallsThroughTheGround) {
    CTestBox* ground = Ground();
    CFungusDemon* d = OnGround<CFungusDemon>(100);
    d->OnHit(ground, HIT_BUMP);
    // The hit sets vy to -10 and each tick adds 2 before moving, so the first step is -8. The
    // twelve steps add up to -20 + 56 = 36, which puts y at 184 + 36 = 220.
    const std::vector<int> rises = {-8, -6, -4, -2, 0, 2, 4, 6, 8, 10, 12, 14};
    int y = d->y;
    for (size_t t = 0; t < rises.size(); ++t) {
        d->Update();
        y += rises[t];
        EXPECT_EQ(d->y, y) << t;
        EXPECT_EQ(d->x, 100 + 2 * static_cast<int>(t + 1)) << t;
    }
    EXPECT_GT(d->y, GROUND_TOP - 16);  // through the ground it hopped from
    // The ground is still told of the contact, although it no longer stops the body.
    EXPECT_FALSE(ground->contacts.empty());

    // Gone once it is below the view.
    for (int t = 0; t < 20 && game.objects.size() > 1; ++t)
        game.Tick();
    // Just the ground is left. The walker has been removed by now, so d must not be used any more.
    EXPECT_EQ(game.objects.size(), 1u);
}

TEST_F(EnemyTest, WalkerWalksOutThroughTheLeftEdgeOfTheView) {
    Ground();
    CFungusDemon* d = OnGround<CFungusDemon>(4);
    for (int t = 0; t < 4; ++t)
        game.Tick();
    // 4 - 4 * 2 = -4: the left edge of the view is no wall, and the walker neither stops nor turns
    // there.
    EXPECT_EQ(d->x, -4);
    EXPECT_EQ(d->vx, -2);
    for (int t = 0; t < 22; ++t)
        game.Tick();  // x = -48: its right edge at -32
    // The walker is kept while its right edge is no further out than -32. Two ticks later it is
    // gone, which leaves the ground alone.
    ASSERT_EQ(game.objects.size(), 2u);
    EXPECT_EQ(d->x, -48);
    game.Tick();
    game.Tick();
    EXPECT_EQ(game.objects.size(), 1u);
}

// ---------------------------------------------------------------------------
// The shell machine, shared by the tortoise and the beetle.

template <class T>
struct ShellTraits;
// What the shared tests need to know about each class. Speeds are negative because both classes
// start out walking left.
template <>
struct ShellTraits<CTortoiseDemon> {
    static constexpr bool BULLET_PROOF = false;
    static constexpr int START_SPEED = -2;
    static constexpr int SET = SPR_TORTOISE_DEMON;
};
// The beetle differs from the tortoise in shrugging off bullets and in starting one pixel a tick
// faster.
template <>
struct ShellTraits<CBeetleDemon> {
    static constexpr bool BULLET_PROOF = true;
    static constexpr int START_SPEED = -3;
    static constexpr int SET = SPR_BEETLE_DEMON;
};

// The base class's members depend on T here, so the tests reach them through this->, and its
// member templates through this->template.
template <class T>
class ShellTest : public EnemyTest {
protected:
    using Traits = ShellTraits<T>;

    // Gives a walking enemy on the ground, not yet in its shell; StillShell takes it from there.
    T* Shelled(int x) { return this->template OnGround<T>(x); }

    // A still shell as a stomp leaves it.
    T* StillShell(int x) {
        T* s = Shelled(x);
        // A stomp given by hand leaves kickReady false. When the hero really lands on it, the
        // contact that goes with the stomp sets it to true.
        s->OnHit(s, HIT_STOMP);
        // Drops the stomp's own sound, so the log holds what the test itself causes.
        soundLog.clear();
        return s;
    }
};

using ShellClasses = ::testing::Types<CTortoiseDemon, CBeetleDemon>;
// Each TYPED_TEST below runs once for the tortoise and once for the beetle, with TypeParam as the
// class.
TYPED_TEST_SUITE(ShellTest, ShellClasses);

TYPED_TEST(ShellTest, WalksAtItsStartingSpeedAndTurnsAtWalls) {
    this->Ground();
    // The wall's right face is at 76. The 24 pixels from there to x = 100 divide evenly by both
    // speeds, 2 and 3, so both classes arrive exactly at it.
    this->Block(60, GROUND_TOP - 32, 16, 32);
    TypeParam* e = this->Shelled(100);
    const int speed = -TestFixture::Traits::START_SPEED;
    int x = 100;
    for (int t = 1; t <= 5; ++t) {
        e->Update();
        x -= speed;
        EXPECT_EQ(e->x, x);
    }
    EXPECT_EQ(e->frame, 1);
    // Ends when the enemy turns. The test on x keeps the loop from running on for ever if it does
    // not.
    while (e->vx < 0 && e->x > 0)
        e->Update();
    EXPECT_EQ(e->x, 76);
    EXPECT_EQ(e->vx, speed);
    EXPECT_TRUE(e->facingRight);
    // Both start as the opposite of the expected values, so GetFrame has to write them.
    bool flipX = false, flipY = true;
    EXPECT_EQ(e->GetFrame(&flipX, &flipY), SpriteFrame(TestFixture::Traits::SET, e->frame));
    EXPECT_TRUE(flipX);
    EXPECT_FALSE(flipY);
    EXPECT_TRUE(soundLog.empty());  // a walker turns silently
}

TYPED_TEST(ShellTest, StompStopsItInItsShellAndTheSameContactArmsIt) {
    this->Ground();
    TypeParam* e = this->Shelled(100);
    CBimlo* hero = this->Hero(100, e->y - 16 - 2);
    this->game.MoveObject(hero, 0, 4);

    EXPECT_EQ(e->frame, SHELL_FRAME);
    EXPECT_EQ(e->vx, 0);  // not kicked by the stomp itself
    // The order matters: the stomp stops and disarms the shell, and the rest of the same contact
    // arms it. Armed any earlier, the shell would be kicked by the very stomp that stopped it.
    EXPECT_TRUE(e->kickReady);
    EXPECT_EQ(e->state, STATE_ALIVE);
    EXPECT_EQ(hero->vy, -10);
    EXPECT_EQ(hero->state, STATE_ALIVE);
    EXPECT_EQ(soundLog, Sounds{Effect(SOUND_ATTACK_DEMON)});

    e->Update();
    EXPECT_EQ(e->x, 100);
    bool flipX, flipY;
    EXPECT_EQ(e->GetFrame(&flipX, &flipY), SpriteFrame(TestFixture::Traits::SET, SHELL_FRAME));
}

TYPED_TEST(ShellTest, NextTouchKicksItAwayFromTheHero) {
    struct CASE {
        const char* name;
        // The hero's left edge is what counts. At 108 it is not yet right of the middle and the
        // shell goes right; at 109 the shell goes left.
        int heroX;
        bool fromAbove;  // else walks in from the side, toward the shell
        int vx;
    };
    // The shell's x is 100: its middle for kicking is 108.
    const CASE cases[] = {
        {"lands left of the middle", 92, true, 10},
        {"lands with its left edge on the middle", 108, true, 10},
        {"lands one pixel right of the middle", 109, true, -10},
        {"walks in from the left", 82, false, 10},
        {"walks in from the right", 118, false, -10},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        this->Clear();
        this->Ground();
        TypeParam* s = this->Shelled(100);
        // Set by hand, so the check after the kick shows that even one to the left leaves the
        // facing alone.
        s->facingRight = true;
        CBimlo* hero = this->Hero(100, s->y - 18);
        this->game.MoveObject(hero, 0, 4);  // the stomp
        ASSERT_EQ(s->vx, 0);
        soundLog.clear();

        if (c.fromAbove) {
            hero->SetPosition(c.heroX, s->y - 18);
            this->game.MoveObject(hero, 0, 4);
            EXPECT_EQ(hero->vy, -10);
        } else {
            // From 82 the hero's right edge is at 98, and from 118 its left edge is two pixels
            // beyond the shell's right edge at 116. Either way a step of 4 touches the shell.
            hero->SetPosition(c.heroX, GROUND_TOP - 16);
            this->game.MoveObject(hero, c.heroX < 100 ? 4 : -4, 0);
        }
        EXPECT_EQ(s->vx, c.vx);
        EXPECT_TRUE(s->facingRight);  // a kick does not turn it
        EXPECT_EQ(hero->state, STATE_ALIVE);
        EXPECT_EQ(soundLog, Sounds{Effect(SOUND_ATTACK_DEMON)});
        s->Update();
        EXPECT_EQ(s->x, 100 + c.vx);
    }
}

TYPED_TEST(ShellTest, SlidingShellKnocksOutEnemiesOnItsWayAndBouncesOffBlocks) {
    this->Ground();
    this->Block(20, GROUND_TOP - 100, 16, 100);
    CFungusDemon* walker = this->template OnGround<CFungusDemon>(100);
    TypeParam* other = this->Shelled(60);
    TypeParam* s = this->StillShell(150);
    // Giving a still shell a speed is enough to make it slide, so no hero is needed for the kick.
    s->vx = -10;

    // Only the shell is updated, so the two enemies wait where they were put. Eleven steps take it
    // from 150 to 40, past both of them.
    for (int t = 1; t <= 11; ++t) {
        s->Update();
        ASSERT_EQ(s->x, 150 - 10 * t) << "it passes through enemies";
    }
    EXPECT_EQ(walker->state, STATE_DYING);
    EXPECT_EQ(walker->vy, -10);
    EXPECT_EQ(other->state, STATE_DYING);
    EXPECT_EQ(other->frame, SHELL_FRAME);
    // One sound for each enemy, though the shell overlaps each for more than one tick: an enemy
    // already knocked out takes no further hits.
    EXPECT_EQ(soundLog, (Sounds{Effect(SOUND_KILL_DEMON), Effect(SOUND_KILL_DEMON)}));

    s->Update();  // reaches the wall's face at 36
    // Only 4 of the 10 pixels were free, so the shell stops against the wall and turns. The next
    // tick makes a full step the other way.
    EXPECT_EQ(s->x, 36);
    EXPECT_EQ(s->vx, 10);
    EXPECT_TRUE(s->facingRight);
    EXPECT_EQ(soundLog.back(), Effect(SOUND_BLOCK));
    s->Update();
    EXPECT_EQ(s->x, 46);
    EXPECT_EQ(s->state, STATE_ALIVE);
    EXPECT_EQ(s->frame, SHELL_FRAME);
}

TYPED_TEST(ShellTest, SlidingShellStrikesWhatItLandsOnButNotWhatLandsOnIt) {
    TypeParam* s = this->StillShell(100);
    s->vx = 10;
    CFungusDemon* above = this->template Add<CFungusDemon>(100, s->y - 16 - 2);
    // It is the walker that moves here, so the shell is met from above and strikes nothing,
    // although it has a sliding speed.
    this->game.MoveObject(above, 0, 4);
    EXPECT_EQ(above->state, STATE_ALIVE);
    EXPECT_EQ(above->y, s->y - 16);  // stands on the shell
    EXPECT_TRUE(soundLog.empty());

    this->Clear();
    CFungusDemon* below = this->template Add<CFungusDemon>(100, 150);
    // Clear emptied the world, so s has to point to a new shell.
    s = this->StillShell(100);
    s->vx = 10;
    // The shell's underside is two pixels above the walker, and the move of 4 brings it down on
    // it.
    s->y = below->y - s->height - 2;
    this->game.MoveObject(s, 0, 4);
    EXPECT_EQ(below->state, STATE_DYING);
    EXPECT_EQ(soundLog, Sounds{Effect(SOUND_KILL_DEMON)});
}

TYPED_TEST(ShellTest, SlidingShellHurtsTheHeroAndBouncesOffIt) {
    this->Ground();
    CBimlo* hero = this->Hero(60, GROUND_TOP - 32, FORM_BIG);
    TypeParam* s = this->StillShell(85);
    s->vx = -10;
    s->Update();

    EXPECT_EQ(hero->hurtTimer, 40);
    // A full step would reach 75. The shell stops at the hero's right edge, 60 + 16 = 76, and
    // turns there.
    EXPECT_EQ(s->x, 76);
    EXPECT_EQ(s->vx, 10);
    // The order of the log is checked too: the hero is hurt first and the bounce is heard after
    // it.
    EXPECT_EQ(soundLog, (Sounds{Effect(SOUND_ATTACK_BIMLO), Effect(SOUND_BLOCK)}));
}

TYPED_TEST(ShellTest, StillShellWakesAfterOneHundredTicksWalkingLeftAtTwo) {
    this->Ground();
    TypeParam* s = this->StillShell(100);
    // Facing right beforehand, so that waking has to turn it to face the way it walks.
    s->facingRight = true;
    // Runs 99 ticks, the last ones in which it must still lie in its shell. The hundredth is made
    // separately below.
    for (int t = 1; t < 100; ++t) {
        s->Update();
        ASSERT_EQ(s->frame, SHELL_FRAME) << t;
        ASSERT_EQ(s->vx, 0) << t;
    }
    s->Update();
    EXPECT_EQ(s->frame, 0);
    EXPECT_EQ(s->vx, -2);  // the beetle too, not its starting 3
    EXPECT_FALSE(s->facingRight);
    EXPECT_EQ(s->x, 98);  // and moves off in the same tick
    EXPECT_TRUE(soundLog.empty());
}

TYPED_TEST(ShellTest, SlidingDoesNotCountTowardWakingAndAStompRestartsTheCount) {
    this->Ground();
    TypeParam* s = this->StillShell(100);
    for (int t = 0; t < 50; ++t)
        s->Update();
    s->vx = 10;  // kicked
    // 50 still ticks and 60 sliding ones make 110. If sliding counted, the shell would have woken
    // by now.
    for (int t = 0; t < 60; ++t)
        s->Update();
    ASSERT_EQ(s->frame, SHELL_FRAME);

    CBimlo* hero = this->Hero(s->x, s->y - 16 - 2);
    // Landing on a sliding shell stops it and arms it again, like the first stomp on a walking
    // enemy.
    this->game.MoveObject(hero, 0, 4);
    EXPECT_EQ(s->vx, 0);
    EXPECT_TRUE(s->kickReady);
    EXPECT_EQ(soundLog, Sounds{Effect(SOUND_ATTACK_DEMON)});
    hero->SetPosition(0, 0);  // out of the way

    // The 50 still ticks from before the kick are forgotten; the full hundred has to pass again.
    for (int t = 1; t < 100; ++t) {
        s->Update();
        ASSERT_EQ(s->frame, SHELL_FRAME) << t;
    }
    s->Update();
    EXPECT_EQ(s->frame, 0);
    EXPECT_EQ(s->vx, -2);
}

TYPED_TEST(ShellTest, Hits) {
    enum Start { WALKING, STILL };
    // Each outcome has its own branch in the switch below, so the cases only name it. The last two
    // differ in more than vy: a stomp given by hand leaves the shell unarmed, while a bumped block
    // arms it.
    enum Result { UNCHANGED, KNOCKED_OUT, STILL_DISARMED, HOPPING_ARMED };
    struct CASE {
        const char* name;
        Start start;
        int how;
        int byKind;
        Result result;
        int sound;  // -1: none
    };
    // Decides the bullet case: the beetle must come out unchanged and without a sound, the
    // tortoise is knocked out.
    const bool bulletProof = TestFixture::Traits::BULLET_PROOF;
    const CASE cases[] = {
        {"damage", WALKING, HIT_DAMAGE, KIND_HERO, KNOCKED_OUT, SOUND_KILL_DEMON},
        {"damage to a shell", STILL, HIT_DAMAGE, KIND_ENEMY, KNOCKED_OUT, SOUND_KILL_DEMON},
        {"bullet", WALKING, HIT_DAMAGE, KIND_BULLET, bulletProof ? UNCHANGED : KNOCKED_OUT,
         bulletProof ? -1 : SOUND_KILL_DEMON},
        {"stomp", WALKING, HIT_STOMP, KIND_HERO, STILL_DISARMED, SOUND_ATTACK_DEMON},
        {"stomp on a still shell", STILL, HIT_STOMP, KIND_HERO, UNCHANGED, -1},
        {"bumped block", WALKING, HIT_BUMP, KIND_BLOCK, HOPPING_ARMED, SOUND_ATTACK_DEMON},
        {"bumped block under a shell", STILL, HIT_BUMP, KIND_BLOCK, HOPPING_ARMED,
         SOUND_ATTACK_DEMON},
        {"bump by the hero", WALKING, HIT_BUMP, KIND_HERO, UNCHANGED, -1},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        this->Clear();
        CTestBox* by = this->template Add<CTestBox>(c.byKind, 0, 0);
        TypeParam* e = c.start == STILL ? this->StillShell(100) : this->Shelled(100);
        // Values other than zero, so that a reset of either field shows and an unchanged enemy can
        // be told from one that was reset.
        e->vy = 6;
        e->ticks = 3;
        const int frame = e->frame, vx = e->vx;
        const bool kickReady = e->kickReady;
        e->OnHit(by, c.how);

        EXPECT_EQ(soundLog, c.sound < 0 ? Sounds{} : Sounds{Effect(c.sound)});
        switch (c.result) {
            case UNCHANGED:
                EXPECT_EQ(e->state, STATE_ALIVE);
                EXPECT_EQ(e->frame, frame);
                EXPECT_EQ(e->vx, vx);
                EXPECT_EQ(e->vy, 6);
                EXPECT_EQ(e->ticks, 3);
                EXPECT_EQ(e->kickReady, kickReady);
                break;
            case KNOCKED_OUT: {
                EXPECT_EQ(e->state, STATE_DYING);
                EXPECT_EQ(e->frame, SHELL_FRAME);
                EXPECT_EQ(e->vx, 2);
                EXPECT_EQ(e->vy, -10);
                EXPECT_EQ(e->layer, 1);
                bool flipX, flipY = true;
                EXPECT_EQ(e->GetFrame(&flipX, &flipY),
                          SpriteFrame(TestFixture::Traits::SET, SHELL_FRAME));
                EXPECT_FALSE(flipY);  // shown as its shell, not upside down
                const int y = e->y;
                // The fall adds 2 to the -10 before moving, so the first step is 8 up, along with
                // 2 to the right.
                e->Update();
                EXPECT_EQ(e->x, 102);
                EXPECT_EQ(e->y, y - 8);
                break;
            }
            case STILL_DISARMED:
                EXPECT_EQ(e->state, STATE_ALIVE);
                EXPECT_EQ(e->frame, SHELL_FRAME);
                EXPECT_EQ(e->vx, 0);
                EXPECT_EQ(e->vy, 0);
                EXPECT_EQ(e->ticks, 0);
                EXPECT_FALSE(e->kickReady);
                break;
            case HOPPING_ARMED:
                EXPECT_EQ(e->state, STATE_ALIVE);
                EXPECT_EQ(e->frame, SHELL_FRAME);
                EXPECT_EQ(e->vx, 0);
                // A small hop, against the -10 of a knocked-out enemy, and the shell stays alive.
                EXPECT_EQ(e->vy, -4);
                EXPECT_EQ(e->ticks, 0);
                EXPECT_TRUE(e->kickReady);
                break;
        }

        // A knocked-out enemy takes no further hits.
        if (c.result == KNOCKED_OUT) {
            soundLog.clear();
            // Every kind of hit is tried on it once it is down, and none may make a sound or
            // change its state.
            for (int how : {HIT_DAMAGE, HIT_STOMP, HIT_BUMP})
                e->OnHit(by, how);
            EXPECT_TRUE(soundLog.empty());
            EXPECT_EQ(e->state, STATE_DYING);
        }
    }
}

TYPED_TEST(ShellTest, BulletMeetingItIsSpentEitherWay) {
    const bool bulletProof = TestFixture::Traits::BULLET_PROOF;
    // The beetle is not harmed, so nothing is heard, yet the bullet is used up in both cases.
    const Sounds struck = bulletProof ? Sounds{} : Sounds{Effect(SOUND_KILL_DEMON)};

    this->Ground();
    TypeParam* e = this->Shelled(100);
    CBullet* b = this->template Add<CBullet>(84, GROUND_TOP - 8, false);
    b->Update();  // flies into it
    EXPECT_EQ(b->state, STATE_DEAD);
    EXPECT_EQ(e->state, bulletProof ? STATE_ALIVE : STATE_DYING);
    EXPECT_EQ(soundLog, struck);

    // Walking into a bullet: struck the same way, and a beetle walks on.
    this->Clear();
    this->Ground();
    // The first enemy and bullet went with Clear, so both pointers are set to new objects.
    e = this->Shelled(100);
    b = this->template Add<CBullet>(91, GROUND_TOP - 8, false);
    e->Update();
    EXPECT_EQ(b->state, STATE_DEAD);
    EXPECT_EQ(e->state, bulletProof ? STATE_ALIVE : STATE_DYING);
    EXPECT_EQ(soundLog, struck);
    if (bulletProof) {
        // The beetle makes its full step of 3 to 97: the bullet neither stops it nor turns it.
        EXPECT_EQ(e->x, 100 + TestFixture::Traits::START_SPEED);
        EXPECT_EQ(e->vx, TestFixture::Traits::START_SPEED);
    }
}

// ---------------------------------------------------------------------------
// The winged tortoise.

TEST_F(EnemyTest, FlyerHopsFortyFivePixelsOnLevelGround) {
    Ground();
    CFlyTortoiseDemon* f = OnGround<CFlyTortoiseDemon>(200);
    const int rest = GROUND_TOP - 24;
    std::vector<int> ys;
    for (int t = 1; t <= 41; ++t) {
        f->Update();
        // ys[i] is the height after tick i + 1.
        ys.push_back(f->y);
        EXPECT_EQ(f->x, 200 - 2 * t);
    }
    // Bounces off the ground on tick 1, rises 9 + 8 + ... + 1, hangs a tick,
    // falls 1 ... 9 and is back down on tick 20; then again.
    EXPECT_EQ(ys[0], rest);
    // The hop repeats every 20 ticks, so ys[0], ys[20] and ys[40] are all at rest height. The
    // highest point, 9 + 8 + ... + 1 = 45 up, lasts for ticks 10 and 11 because the speed passes
    // through 0 between rising and falling.
    EXPECT_EQ(ys[1], rest - 9);
    EXPECT_EQ(ys[9], rest - 45);
    EXPECT_EQ(ys[10], rest - 45);
    EXPECT_EQ(ys[19], rest);
    EXPECT_EQ(ys[20], rest);
    EXPECT_EQ(ys[30], rest - 45);
    EXPECT_EQ(ys[40], rest);
    for (int y : ys)
        EXPECT_GE(y, rest - 45);
    // The frame changes every 5 ticks, and 41 / 5 = 8 is even, which brings it back to 0.
    EXPECT_EQ(f->frame, 0);  // 41 ticks: eight wing beats
    EXPECT_TRUE(soundLog.empty());

    // Off a ledge it falls at most 10 per tick.
    f->y = 0;
    f->vy = 0;
    // The speed grows by 1 a tick before the move and stops at 10. The steps add up to 75, so the
    // flyer, starting from y = 0, is still well above the ground at the end.
    const std::vector<int> falls = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10};
    for (int d : falls) {
        const int y = f->y;
        f->Update();
        EXPECT_EQ(f->y, y + d);
    }
}

TEST_F(EnemyTest, FlyerTurnsAtWallsAndStopsRisingUnderACeiling) {
    Ground();
    Block(150, 100, 16, 100);
    // The wall's right face is at 166, one pixel away, so the first step of 2 is cut short and
    // turns the flyer.
    CFlyTortoiseDemon* f = OnGround<CFlyTortoiseDemon>(167);
    f->Update();
    EXPECT_EQ(f->x, 166);
    EXPECT_EQ(f->vx, 2);
    EXPECT_TRUE(f->facingRight);
    bool flipX = false, flipY = true;
    f->GetFrame(&flipX, &flipY);
    EXPECT_TRUE(flipX);
    EXPECT_FALSE(flipY);

    Clear();
    Block(0, 60, 288, 16);                                   // ceiling 20 pixels above its head
    CFlyTortoiseDemon* g = Add<CFlyTortoiseDemon>(100, 88);  // head at 96
    // Each tick adds 1 before moving: 96 - 9 - 8 = 79. The ceiling's underside is at 76, so 3 of
    // the next 7 pixels remain.
    g->vy = -10;
    g->Update();  // rises 9
    g->Update();  // rises 8
    g->Update();  // would rise 7: hits the ceiling after 3
    EXPECT_EQ(g->y, 76);
    EXPECT_EQ(g->vy, 0);
}

TEST_F(EnemyTest, FlyerHits) {
    struct CASE {
        const char* name;
        int how;
        int byKind;
        // Whether the flyer gives way to a new tortoise.
        bool replaced;
        Sounds sounds;
    };
    const CASE cases[] = {
        {"stomp", HIT_STOMP, KIND_HERO, true, {Effect(SOUND_ATTACK_DEMON)}},
        {"bullet",
         HIT_DAMAGE,
         KIND_BULLET,
         true,
         {Effect(SOUND_KILL_DEMON), Effect(SOUND_KILL_DEMON)}},
        {"bumped block", HIT_BUMP, KIND_BLOCK, false, {}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        CTestBox* by = Add<CTestBox>(c.byKind, 0, 0);
        CFlyTortoiseDemon* f = Add<CFlyTortoiseDemon>(100, 50);
        f->y = 57;  // mid-hop: any box position must be handed over as it is
        f->OnHit(by, c.how);
        EXPECT_EQ(soundLog, c.sounds);
        // The flyer itself is passed as the object to skip; what turns up must be a plain
        // tortoise, or nullptr if the flyer was not replaced.
        CTortoiseDemon* t = FindNew<CTortoiseDemon>(f);
        if (!c.replaced) {
            EXPECT_EQ(f->state, STATE_ALIVE);
            EXPECT_EQ(t, nullptr);
            f->Update();
            EXPECT_EQ(f->x, 98);  // hops on
            continue;
        }
        EXPECT_EQ(f->state, STATE_DEAD);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->x, 100);
        // Creating a tortoise from a map cell adds 8 to y, as the map cell test shows. Here the
        // box must come out at the flyer's own 57, with no such offset left in it.
        EXPECT_EQ(t->y, 57);
        EXPECT_EQ(t->width, 16);
        EXPECT_EQ(t->height, 24);
        // Damage goes on to the new tortoise, which is knocked out at once, while a stomp costs
        // just the wings and leaves it walking.
        if (c.how == HIT_DAMAGE) {
            EXPECT_EQ(t->state, STATE_DYING);
            EXPECT_EQ(t->frame, SHELL_FRAME);
            EXPECT_EQ(t->vy, -10);
            EXPECT_EQ(t->vx, 2);
        } else {
            EXPECT_EQ(t->state, STATE_ALIVE);
            EXPECT_EQ(t->frame, 0);
            EXPECT_EQ(t->vx, -2);
        }
    }
}

TEST_F(EnemyTest, StompedFlyerLeavesATortoiseWalkingOnTheSameGround) {
    Ground();
    CFlyTortoiseDemon* f = OnGround<CFlyTortoiseDemon>(100);
    CBimlo* hero = Hero(100, f->y - 18);
    game.MoveObject(hero, 0, 4);
    EXPECT_EQ(hero->vy, -10);
    EXPECT_EQ(hero->state, STATE_ALIVE);
    EXPECT_EQ(f->state, STATE_DEAD);
    CTortoiseDemon* t = FindNew<CTortoiseDemon>(f);
    ASSERT_NE(t, nullptr);

    // Moved away, so that the hero does not meet the tortoise in the ticks that follow.
    hero->SetPosition(0, 0);
    for (int n = 1; n <= 3; ++n) {
        t->Update();
        EXPECT_EQ(t->y, GROUND_TOP - 24) << "stands on the ground, not inside it";
        EXPECT_EQ(t->x, 100 - 2 * n);
    }
}

// ---------------------------------------------------------------------------
// The pipe plant.

TEST_F(EnemyTest, PlantRisesAndSinksInAHundredAndTenTickCycle) {
    CClipDemon* p = Add<CClipDemon>(100, 100);
    const int top = 108;
    // Both coordinates get the constructor's 8: created at (100, 100), the plant stands at (108,
    // 108).
    ASSERT_EQ(p->topY, top);
    // Where the plant is after tick t of its life.
    auto expected = [top](int t) {
        if (t <= 30) return top;
        // 25 ticks down, 30 hidden, 25 up and 30 at the top make 110. For example t = 86 gives c =
        // 55, the first tick of rising, and y = 108 + 25 - 1 = 132.
        const int c = (t - 31) % 110;  // 0 = the first tick of sinking
        if (c < 25) return top + c + 1;
        if (c < 55) return top + 25;
        if (c < 80) return top + 25 - (c - 55 + 1);
        return top;
    };
    int frameChanges = 0, lastFrame = p->frame;
    // 360 ticks are the first 30 at the top and then three full cycles of 110.
    for (int t = 1; t <= 360; ++t) {
        p->Update();
        ASSERT_EQ(p->y, expected(t)) << "tick " << t;
        ASSERT_EQ(p->x, 108);
        if (p->frame != lastFrame) ++frameChanges;
        lastFrame = p->frame;
    }
    EXPECT_EQ(frameChanges, 360 / 5);  // the mouth keeps snapping, hidden or not
    bool flipX = true, flipY = true;
    EXPECT_EQ(p->GetFrame(&flipX, &flipY), SpriteFrame(SPR_CLIP_DEMON, p->frame));
    EXPECT_FALSE(flipX);
    EXPECT_FALSE(flipY);
}

TEST_F(EnemyTest, PlantRisesThroughWhateverIsAboveIt) {
    // The hero standing on the pipe does not hold the plant down: it comes up
    // regardless, hurting the hero on the way.
    CClipDemon* p = Add<CClipDemon>(100, 100);
    // 30 at the top, 25 sinking and 30 hidden make 85, so the plant starts to rise on the very
    // next tick.
    for (int t = 0; t < 85; ++t)
        p->Update();
    ASSERT_EQ(p->y, 133);
    Block(100, 132, 32, 16);  // the pipe top
    // The feet are at 132, on top of the pipe, and the hero's 16 pixels lie straight over the
    // plant.
    CBimlo* hero = Hero(108, 132 - 32, FORM_BIG);
    for (int t = 0; t < 25; ++t)
        p->Update();
    EXPECT_EQ(p->y, 108);
    // Still at its full 40 because the hero is not updated here. The single sound below shows that
    // the plant hurts it once, although they stay in contact as it rises.
    EXPECT_EQ(hero->hurtTimer, 40);
    EXPECT_EQ(soundLog, Sounds{Effect(SOUND_ATTACK_BIMLO)});
}

TEST_F(EnemyTest, PlantIsKilledOnlyByDamageAndVanishesAtOnce) {
    struct CASE {
        int how;
        int byKind;
        bool killed;
    };
    const CASE cases[] = {
        {HIT_DAMAGE, KIND_BULLET, true},
        {HIT_DAMAGE, KIND_ENEMY, true},
        {HIT_STOMP, KIND_HERO, false},
        {HIT_BUMP, KIND_BLOCK, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.how);
        Clear();
        CTestBox* by = Add<CTestBox>(c.byKind, 0, 0);
        CClipDemon* p = Add<CClipDemon>(100, 100);
        p->OnHit(by, c.how);
        // Goes straight to dead, with no dying state in between. The unchanged y and vy below show
        // that it does not hop or fall like the other enemies.
        EXPECT_EQ(p->state, c.killed ? STATE_DEAD : STATE_ALIVE);
        EXPECT_EQ(soundLog, c.killed ? Sounds{Effect(SOUND_KILL_DEMON)} : Sounds{});
        EXPECT_EQ(p->vy, 0);
        EXPECT_EQ(p->y, 108);
    }
}

TEST_F(EnemyTest, StarPoweredHeroDestroysThePlantUnhurt) {
    CClipDemon* p = Add<CClipDemon>(100, 100);
    CBimlo* hero = Hero(108, 108 - 16 - 2);
    // Must be set before the move. Without it this landing would be an ordinary stomp, and the
    // plant would hurt the hero.
    hero->starTimer = 100;
    game.MoveObject(hero, 0, 4);
    EXPECT_EQ(p->state, STATE_DEAD);
    EXPECT_EQ(hero->state, STATE_ALIVE);
    EXPECT_EQ(hero->hurtTimer, 0);
    // The kill sound and not the stomp sound: a star hero deals damage, which is the one hit that
    // the plant dies from.
    EXPECT_EQ(soundLog, Sounds{Effect(SOUND_KILL_DEMON)});
}

TEST_F(EnemyTest, BulletDestroysThePlant) {
    CClipDemon* p = Add<CClipDemon>(100, 100);
    // At y = 112 the bullet is level with the plant, which covers 108 to 132, and a single Update
    // carries it in.
    CBullet* b = Add<CBullet>(98, 112, false);
    b->Update();
    EXPECT_EQ(p->state, STATE_DEAD);
    EXPECT_EQ(b->state, STATE_DEAD);
    EXPECT_EQ(soundLog, Sounds{Effect(SOUND_KILL_DEMON)});
}

}  // namespace
