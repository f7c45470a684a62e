// Power-ups and coins: rising out of a block, sliding, bouncing, the launched
// coin's flight, and being collected by the hero.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "objects/coin.h"
#include "objects/flower.h"
#include "objects/fungus.h"
#include "objects/star.h"
#include "tests/support/world_fixture.h"

namespace {

// Where the block that releases the item stands.
constexpr int BX = 64;
constexpr int BY = 96;

struct POS {
    int x;
    int y;
    bool operator==(const POS& o) const { return x == o.x && y == o.y; }
};

// GoogleTest finds this through the argument's namespace and uses it when a comparison fails, so a
// broken trace prints as coordinates rather than raw bytes.
std::ostream& operator<<(std::ostream& os, const POS& p) {
    return os << "(" << p.x << ", " << p.y << ")";
}

class Items : public WorldTest {
protected:
    // Updates the object n times and returns its position after each update.
    std::vector<POS> Run(CObject* o, int n) {
        // Calls Update on this one object instead of ticking the game, so the other objects in the
        // scene are not stepped and the trace depends on the item alone.
        std::vector<POS> trace;
        for (int i = 0; i < n; ++i) {
            o->Update();
            trace.push_back({o->x, o->y});
        }
        return trace;
    }
};

// ---------------------------------------------------------------------------
// Rising out of the block.

struct RISECASE {
    const char* name;
    // A factory rather than an object: the case tables are built before any test has a game to
    // create the item in.
    std::function<CObject*(CGame*)> make;
    int spriteSet;
    int frames;  // 1: a still picture; 2: switches every update
    POS after17;
    int vx17;
    int vy17;
};

// Names the case in failure output; without it GoogleTest would dump the struct's bytes, the
// std::function included.
void PrintTo(const RISECASE& c, std::ostream* os) {
    *os << c.name;
}

class Rise : public Items, public ::testing::WithParamInterface<RISECASE> {};

// Each item class is asked for its own riseFromY by trying the casts in turn. The last cast is
// unchecked, so whatever is neither fungus nor flower must be a CStar; another item type needs its
// own line above it.
int32_t RiseFromY(CObject* o) {
    if (auto* f = dynamic_cast<CFungus*>(o)) return f->riseFromY;
    if (auto* f = dynamic_cast<CFlower*>(o)) return f->riseFromY;
    return static_cast<CStar*>(o)->riseFromY;
}

TEST_P(Rise, SixteenPixelsInSixteenUpdatesThroughAnythingThenSetsOff) {
    const RISECASE& c = GetParam();
    Block(BX, BY);                            // the block it comes out of
    // Its bottom edge is at 96 - 26 + 16 = 86, so the item's top first enters it at update 11,
    // when y is 85.
    CTestBox* overhead = Block(BX, BY - 26);  // reached halfway up
    CObject* item = c.make(&game);
    game.AddObject(item);
    EXPECT_EQ(soundLog, std::vector<SOUNDREQUEST>{Effect(SOUND_FLOWER_RISE)});
    EXPECT_EQ(item->layer, -1) << "drawn behind the block it rises from";
    EXPECT_EQ(item->kind, KIND_ITEM);

    std::vector<POS> trace;
    for (int u = 1; u <= 17; ++u) {
        item->Update();
        trace.push_back({item->x, item->y});
        // A two-picture item shows picture 1 after odd updates and picture 0 after even ones, so
        // its first update already switches it.
        EXPECT_EQ(FrameOf(item), SpriteFrame(c.spriteSet, c.frames == 2 ? u % 2 : 0)) << u;
        if (u == 16) {
            EXPECT_EQ(RiseFromY(item), BY) << "still rising after 16 updates";
        }
    }
    std::vector<POS> expected;
    for (int u = 1; u <= 16; ++u)
        expected.push_back({BX, BY - u});
    // Update 17 is the first one in which the item moves by itself. The star, for example, goes
    // from (64, 80) to (67, 72) with its speed of 3, -8.
    expected.push_back(c.after17);
    EXPECT_EQ(trace, expected);
    // riseFromY holds the starting height for the whole rise and is cleared only by the update
    // after it, so nonzero means still rising.
    EXPECT_EQ(RiseFromY(item), 0);
    EXPECT_EQ(item->vx, c.vx17);
    EXPECT_EQ(item->vy, c.vy17);
    EXPECT_FALSE(overhead->contacts.empty()) << "met on the way up, and passed";
    EXPECT_EQ(soundLog.size(), 1u);
}

// The last argument turns each case's name into part of the test's name, so names must be unique
// within the suite and hold only characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rise,
    ::testing::Values(RISECASE{"Fungus", [](CGame* g) { return new CFungus(g, BX, BY); },
                               SPR_FUNGUS, 1, POS{BX + 3, BY - 16}, 3, 0},
                      RISECASE{"Flower", [](CGame* g) { return new CFlower(g, BX, BY); },
                               SPR_FLOWER, 2, POS{BX, BY - 16}, 0, 0},
                      RISECASE{"Star", [](CGame* g) { return new CStar(g, BX, BY); }, SPR_STAR, 2,
                               POS{BX + 3, BY - 24}, 3, -8}),
    [](const ::testing::TestParamInfo<RISECASE>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// After the rise.

TEST_F(Items, FlowerStaysOnItsBlockWithoutGravity) {
    // Nothing under it once risen: a flower that fell would show it.
    CFlower* flower = Add<CFlower>(BX, BY);
    // Sixteen updates of rising plus the first one after it, so the next 40 cover only the settled
    // flower.
    Run(flower, 17);
    const auto trace = Run(flower, 40);
    EXPECT_TRUE(std::all_of(trace.begin(), trace.end(), [](const POS& p) {
        return p == POS{BX, BY - 16};
    }));
    EXPECT_EQ(flower->vy, 0);
}

TEST_F(Items, FungusSlidesOffTheBlockThroughAnEnemyAndTurnsAtAWall) {
    Block(BX, BY);
    // The floor's top is at 112, so an item 16 pixels high rests on it at y = 96, one block lower
    // than the top of the block it came from.
    Block(0, BY + 16, 288, 16);  // the floor
    CTestBox* enemy = Add<CTestBox>(KIND_ENEMY, 112, BY);
    Block(160, BY);  // a wall standing on the floor
    CFungus* fungus = Add<CFungus>(BX, BY);
    Run(fungus, 17);
    ASSERT_EQ(fungus->x, BX + 3);

    const auto trace = Run(fungus, 27);  // updates 18 to 44
    // The block's right edge is at x = 80. The update that moves the fungus from 79 to 82 still
    // keeps y at 80, and the fall starts with the next one. The fourth falling step would be 8
    // pixels, from 92 to 100, but the floor cuts it to 96.
    std::vector<POS> expected = {
        {70, 80}, {73, 80}, {76, 80}, {79, 80}, {82, 80},  // along the block's top
        {85, 82}, {88, 86}, {91, 92},                      // off the edge: vy 2, 4, 6
        {94, 96},                                          // lands on the floor, slides on
    };
    for (int x = 97; x <= 142; x += 3)
        expected.push_back({x, 96});  // through the enemy
    // The wall's left side is at 160, so a fungus 16 pixels wide stops at 144, after 2 of its 3
    // pixels. That update only stops and turns it; the way back starts with the next.
    expected.push_back({144, 96});    // stopped by the wall
    expected.push_back({141, 96});    // and back
    EXPECT_EQ(trace, expected);
    EXPECT_EQ(fungus->vx, -3);
    EXPECT_FALSE(enemy->contacts.empty());
    EXPECT_TRUE(enemy->hits.empty());
}

TEST_F(Items, FungusFallsWithGravityTwoUpToTwentyAndIgnoresTheViewEdge) {
    CFungus* fungus = Add<CFungus>(270, 100);  // rising in the open, near the right edge
    Run(fungus, 17);
    // Ten updates bring the speed to 20, and two more show that it stays there.
    std::vector<int> vys;
    for (int i = 0; i < 12; ++i) {
        fungus->Update();
        vys.push_back(fungus->vy);
    }
    EXPECT_EQ(vys, (std::vector<int>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20, 20}));
    // Update 17 has already moved it from 270 to 273; twelve more steps of 3 end at 309.
    EXPECT_EQ(fungus->x, 273 + 3 * 12) << "the view's right edge does not stop it";
}

TEST_F(Items, StarJumpsThirtySixThenBouncesTwentyEightOnLevelGround) {
    Block(BX, BY);
    Block(0, BY + 16, 288, 16);                                    // the floor
    // The top of the bounce puts the star's bottom at 68 + 16 = 84, just above this enemy's top at
    // 88. The star therefore overlaps it only on the lower parts of the arc, for example at (136,
    // 74), where its bottom is at 90.
    CTestBox* enemy = Add<CTestBox>(KIND_ENEMY, 150, 88, 16, 24);  // in its path
    Block(200, 0, 16, 112);                                        // a tall wall
    CStar* star = Add<CStar>(BX, BY);
    Run(star, 16);

    const auto trace = Run(star, 36);  // updates 17 to 52
    // The first jump moves 8, 7, ..., 1 pixels, 36 in all. The bounce also starts from 8, but
    // gravity takes 1 before the first move, leaving 7 + 6 + ... + 1 = 28. Falling speed stops
    // growing at 8, which is why 80, 88 and 96 are evenly spaced.
    const std::vector<int> expectedY = {
        72, 65, 59, 54, 50, 47, 45, 44,      // first jump, no gravity before it: 36 up
        44,                                  // the top
        45, 47, 50, 54, 59, 65, 72, 80, 88,  // down at 1, 2, ..., 8, 8
        96, 96,                              // on the floor, then the bounce from it
        89, 83, 78, 74, 71, 69, 68,          // gravity before each move: 28 up
        68, 69, 71, 74, 78, 83, 89, 96, 96};
    std::vector<int> ys;
    for (size_t i = 0; i < trace.size(); ++i) {
        ys.push_back(trace[i].y);
        EXPECT_EQ(trace[i].x, BX + 3 * static_cast<int>(i + 1)) << "drifts 3 a tick";
    }
    EXPECT_EQ(ys, expectedY);
    EXPECT_FALSE(enemy->contacts.empty()) << "the enemy was met and passed";

    // The star is at x = 172 here, so four steps of 3 bring it to the wall at 184 and the
    // remaining updates must show it turned.
    const auto more = Run(star, 10);
    int maxX = 0;
    for (const POS& p : more)
        maxX = std::max(maxX, p.x);
    EXPECT_EQ(maxX, 200 - 16) << "turned by the wall";
    EXPECT_EQ(star->vx, -3);
    EXPECT_LT(more.back().x, maxX);
}

TEST_F(Items, StarStoppedByACeilingFallsInsteadOfBouncing) {
    Block(BX, BY);
    Block(0, 40, 288, 16);  // bottom at 56, inside the first jump
    CStar* star = Add<CStar>(BX, BY);
    Run(star, 16);
    const auto trace = Run(star, 6);  // updates 17 to 22
    std::vector<int> ys;
    for (const POS& p : trace)
        ys.push_back(p.y);
    // The fourth step would be 5 pixels, to 54, but the ceiling cuts it at 56. The upward speed is
    // lost there, so the next steps are 1 and 2 pixels down instead of the rest of the jump.
    EXPECT_EQ(ys, (std::vector<int>{72, 65, 59, 56, 57, 59}));
    EXPECT_EQ(star->vx, 3) << "a ceiling does not turn it";
}

TEST_F(Items, SlidingFungusIsCollectedByTheHeroItRunsInto) {
    Block(BX, BY);
    CFungus* fungus = Add<CFungus>(BX, BY);
    Run(fungus, 17);  // at (67, 80), sliding right
    // The fungus's right side is at 67 + 16 = 83, one pixel short of the hero, so its next step of
    // 3 makes them overlap.
    CBimlo* hero = Hero(84, 80, FORM_SMALL);
    soundLog.clear();
    fungus->Update();
    EXPECT_EQ(fungus->state, STATE_DEAD);
    EXPECT_EQ(soundLog, std::vector<SOUNDREQUEST>{Effect(SOUND_EAT_FLOWER)});
    EXPECT_EQ(fungus->x, 70) << "the hero does not stop it";
    // The pickup is only noted at the touch; the change of form comes with the hero's own update.
    hero->Update();
    EXPECT_EQ(hero->form, FORM_BIG);
}

// ---------------------------------------------------------------------------
// The launched coin.

TEST_F(Items, LaunchedCoinSpinsUpThirtySixAndVanishesBelowItsStart) {
    Block(BX, BY);
    CTestBox* ceiling = Block(BX, BY - 56);  // bottom at 56: the coin passes into it
    CCoin* coin = Add<CCoin>(BX, BY - 16);
    coin->Pop();
    EXPECT_EQ(soundLog, std::vector<SOUNDREQUEST>{Effect(SOUND_COIN)});
    EXPECT_EQ(coin->state, STATE_DYING);
    EXPECT_EQ(FrameOf(coin), SpriteFrame(SPR_COIN, 3));

    // Upward steps shrink from 8 to 1, then come one still tick and downward steps of 1 to 8, back
    // to the start at 80. The coin's fall has no limit of 8 as the star's has: the last step is 9,
    // to 89, and being below the start ends the flight.
    const std::vector<int> expectedY = {72, 65, 59, 54, 50, 47, 45, 44,  // 36 up in 8
                                        44,                              // pause
                                        45, 47, 50, 54, 59, 65, 72, 80,  // home after 8 more
                                        89};
    // Pop shows picture 3, so the cycle as seen from the first tick begins with 4.
    const int expectedFrame[] = {4, 5, 4, 3};
    std::vector<int> ys;
    for (size_t t = 0; t < expectedY.size(); ++t) {
        game.Tick();
        // An ASSERT, so that the test ends before coin is read through a pointer the game no
        // longer holds.
        ASSERT_EQ(game.objects.count(coin), 1u) << "removed too early, after tick " << t + 1;
        ys.push_back(coin->y);
        EXPECT_EQ(FrameOf(coin), SpriteFrame(SPR_COIN, expectedFrame[t % 4])) << t;
        EXPECT_EQ(coin->state, t + 1 < expectedY.size() ? STATE_DYING : STATE_DEAD) << t;
    }
    EXPECT_EQ(ys, expectedY);
    EXPECT_FALSE(ceiling->contacts.empty()) << "met overhead, and passed";
    // The three are the two blocks and the coin: a dying object is marked dead in one tick and
    // taken out in the next.
    EXPECT_EQ(game.objects.size(), 3u) << "still there in the tick it died";
    game.Tick();
    EXPECT_EQ(game.objects.size(), 2u) << "removed by the next pass";
    EXPECT_EQ(soundLog.size(), 1u) << "its sound plays once, at the launch";
}

// ---------------------------------------------------------------------------
// Collecting.

TEST_F(Items, LevelCoinBlinksWithTheSharedPhaseAndNeverMoves) {
    CCoin* coin = Add<CCoin>(BX, BY);
    for (int phase = 0; phase < 3; ++phase) {
        blinkPhase = phase;
        coin->Update();
        EXPECT_EQ(FrameOf(coin), SpriteFrame(SPR_COIN, phase));
    }
    // The phase is shared rather than the coin's own, and the loop leaves it at 2.
    blinkPhase = 0;
    EXPECT_EQ(coin->x, BX);
    EXPECT_EQ(coin->y, BY);
    EXPECT_EQ(coin->layer, 1);
    EXPECT_TRUE(soundLog.empty());
}

struct COINTOUCHCASE {
    const char* name;
    bool launched;
    int stateAfter;
    std::vector<SOUNDREQUEST> sounds;
};

void PrintTo(const COINTOUCHCASE& c, std::ostream* os) {
    *os << c.name;
}

class CoinTouch : public Items, public ::testing::WithParamInterface<COINTOUCHCASE> {};

TEST_P(CoinTouch, HeroWalksThroughAndCollectsOnlyALevelCoin) {
    const COINTOUCHCASE& c = GetParam();
    CCoin* coin = Add<CCoin>(BX, BY);
    if (c.launched) coin->Pop();
    CBimlo* hero = Hero(BX - 20, BY, FORM_SMALL);
    // Drops the sound of Pop, so a launched coin's expected list can be empty.
    soundLog.clear();
    // The hero covers the full 8 pixels, from 44 to 52, in both cases: neither kind of coin blocks
    // him.
    EXPECT_EQ(game.MoveObject(hero, 8, 0), 0);
    EXPECT_EQ(hero->x, BX - 12);
    EXPECT_EQ(coin->state, c.stateAfter);
    EXPECT_EQ(soundLog, c.sounds);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoinTouch,
    ::testing::Values(COINTOUCHCASE{"LevelCoin", false, STATE_DEAD, {Effect(SOUND_COIN)}},
                      COINTOUCHCASE{"LaunchedCoin", true, STATE_DYING, {}}),
    [](const ::testing::TestParamInfo<COINTOUCHCASE>& i) { return std::string(i.param.name); });

struct PICKUPCASE {
    const char* name;
    std::function<CObject*(CGame*)> make;
    int risenUpdates;  // 0: touched while still rising
    int heroForm;
    int formAfter;  // at the hero's next update
    bool star;
};

void PrintTo(const PICKUPCASE& c, std::ostream* os) {
    *os << c.name;
}

class PickUp : public Items, public ::testing::WithParamInterface<PICKUPCASE> {};

TEST_P(PickUp, TouchingHeroGetsTheEffect) {
    const PICKUPCASE& c = GetParam();
    CObject* item = c.make(&game);
    game.AddObject(item);
    Run(item, c.risenUpdates);
    // The hero starts 18 pixels to the left of wherever the item has got to, so the same move of 8
    // makes them touch in every case, rising or risen.
    CBimlo* hero = Hero(item->x - 18, item->y, c.heroForm);
    soundLog.clear();

    game.MoveObject(hero, 8, 0);

    EXPECT_EQ(item->state, STATE_DEAD);
    EXPECT_EQ(hero->x, item->x - 10) << "an item is no obstacle";
    // The order matters: the pickup sound is requested first and the star's music after it.
    std::vector<SOUNDREQUEST> sounds = {Effect(SOUND_EAT_FLOWER)};
    if (c.star) sounds.push_back(Music(MUSIC_STAR));
    EXPECT_EQ(soundLog, sounds);
    hero->Update();
    EXPECT_EQ(hero->form, c.formAfter);
    // Checked for the other items as well, so a fungus or flower that started the star's timer
    // would fail here.
    EXPECT_EQ(hero->starTimer != 0, c.star);
}

// Named functions here, unlike the lambdas of the rise cases, because several cases share one
// maker.
CObject* MakeFungus(CGame* g) {
    return new CFungus(g, BX, BY);
}
CObject* MakeFlower(CGame* g) {
    return new CFlower(g, BX, BY);
}
CObject* MakeStar(CGame* g) {
    return new CStar(g, BX, BY);
}

// Counts below 17 catch the item inside its rise: after 5 updates the flower is at y = 91. The
// fire cases show that an item giving a lower or equal form leaves the hero's form as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, PickUp,
    ::testing::Values(
        PICKUPCASE{"RisingFungusSmall", MakeFungus, 0, FORM_SMALL, FORM_BIG, false},
        PICKUPCASE{"FungusSmall", MakeFungus, 17, FORM_SMALL, FORM_BIG, false},
        PICKUPCASE{"FungusFireStaysFire", MakeFungus, 17, FORM_FIRE, FORM_FIRE, false},
        PICKUPCASE{"RisingFlowerBig", MakeFlower, 5, FORM_BIG, FORM_FIRE, false},
        PICKUPCASE{"FlowerFireStaysFire", MakeFlower, 17, FORM_FIRE, FORM_FIRE, false},
        PICKUPCASE{"RisingStarSmall", MakeStar, 3, FORM_SMALL, FORM_SMALL, true},
        PICKUPCASE{"StarBig", MakeStar, 17, FORM_BIG, FORM_BIG, true}),
    [](const ::testing::TestParamInfo<PICKUPCASE>& i) { return std::string(i.param.name); });

}  // namespace
