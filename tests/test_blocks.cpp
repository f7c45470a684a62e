// Bricks, question blocks and debris: what a blow from below does to them and
// to what stands on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "objects/brick.h"
#include "objects/brokenbrick.h"
#include "objects/coin.h"
#include "objects/flower.h"
#include "objects/fungus.h"
#include "objects/question.h"
#include "objects/star.h"
#include "tests/support/world_fixture.h"

namespace {

// Every scene puts the block here; the hero stands right under it.
constexpr int BX = 64;
constexpr int BY = 96;

class Blocks : public WorldTest {
protected:
    // A hero directly below the block, its head touching the block's bottom.
    CBimlo* HeroUnder(int form) { return Hero(BX, BY + 16, form); }

    // The hero's head blow: an upward move that meets the block.
    void HeadBlow(CBimlo* hero) { game.MoveObject(hero, 0, -8); }

    // Goes by type and not by state, so it also counts objects that are dying, such as the coin a
    // blow throws up.
    template <class T>
    std::vector<T*> All() {
        std::vector<T*> found;
        for (CObject* o : game.objects) {
            if (T* t = dynamic_cast<T*>(o)) found.push_back(t);
        }
        return found;
    }

    // A struck question block is itself a CQuestion, hence the exclusion. A brick can be no match,
    // and with nullptr nothing is excluded. The content is not looked at here.
    CQuestion* UsedBlockOtherThan(const CObject* original) {
        for (CQuestion* q : All<CQuestion>()) {
            if (q != original) return q;
        }
        return nullptr;
    }
};

// ---------------------------------------------------------------------------
// What one head blow releases and what the block becomes.

enum class Kind { BRICK, QUESTION };
enum class Release { NOTHING, COIN, FUNGUS, FLOWER, STAR };
enum class Becomes {
    RAISED,    // the same block, alive, 4 pixels up
    REPLACED,  // dead; a used block in its place, 4 pixels up
    BROKEN,    // dead; four pieces of debris
    UNMOVED,   // the same block, where it was
};

// `code` is what the constructor gets and `contentAfter` what the block holds after the blow. Code
// 2, for example, gives ten coins over ten blows, so one blow leaves 9.
struct BLOWCASE {
    const char* name;
    Kind kind;
    int code;
    int form;
    Release release;
    Becomes becomes;
    int contentAfter;  // for a block that stays
    std::vector<SOUNDREQUEST> sounds;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stand in the namespace
// of BLOWCASE; without it a failing case would be printed as raw bytes.
void PrintTo(const BLOWCASE& c, std::ostream* os) {
    *os << c.name;
}

class Blow : public Blocks, public ::testing::WithParamInterface<BLOWCASE> {};

TEST_P(Blow, ReleasesContentAndLeavesTheBlock) {
    const BLOWCASE& c = GetParam();
    // The cast gives both arms of the conditional one type; CBrick* and CQuestion* have none in
    // common that the compiler would pick.
    CObject* block = c.kind == Kind::BRICK ? static_cast<CObject*>(Add<CBrick>(BX, BY, c.code))
                                           : Add<CQuestion>(BX, BY, c.code);
    CBimlo* hero = HeroUnder(c.form);

    HeadBlow(hero);

    EXPECT_EQ(soundLog, c.sounds);
    // The head already touches the block, so none of the 8 pixels asked for are travelled. The
    // hero stays at 112 even when the block rises out of the way or breaks.
    EXPECT_EQ(hero->y, BY + 16) << "the block stops the hero's head";

    const auto coins = All<CCoin>();
    const auto fungi = All<CFungus>();
    const auto flowers = All<CFlower>();
    const auto stars = All<CStar>();
    EXPECT_EQ(coins.size(), c.release == Release::COIN ? 1u : 0u);
    EXPECT_EQ(fungi.size(), c.release == Release::FUNGUS ? 1u : 0u);
    EXPECT_EQ(flowers.size(), c.release == Release::FLOWER ? 1u : 0u);
    EXPECT_EQ(stars.size(), c.release == Release::STAR ? 1u : 0u);
    // A coin is launched from the tile above; a power-up starts inside the
    // block at its rest position, behind it.
    CObject* released = nullptr;
    if (!coins.empty()) {
        released = coins[0];
        EXPECT_EQ(coins[0]->y, BY - 16);
        EXPECT_EQ(coins[0]->state, STATE_DYING);
        EXPECT_EQ(coins[0]->spinFrame, 3);
    }
    for (CObject* p : {static_cast<CObject*>(fungi.empty() ? nullptr : fungi[0]),
                       static_cast<CObject*>(flowers.empty() ? nullptr : flowers[0]),
                       static_cast<CObject*>(stars.empty() ? nullptr : stars[0])}) {
        if (p == nullptr) continue;
        released = p;
        EXPECT_EQ(p->y, BY);
        EXPECT_EQ(p->layer, -1);
    }
    if (released != nullptr) {
        EXPECT_EQ(released->x, BX);
    }

    CQuestion* used = UsedBlockOtherThan(block);
    const auto debris = All<CBrokenBrick>();
    switch (c.becomes) {
        case Becomes::RAISED:
        case Becomes::UNMOVED: {
            EXPECT_EQ(block->state, STATE_ALIVE);
            EXPECT_EQ(block->y, c.becomes == Becomes::RAISED ? BY - 4 : BY);
            EXPECT_EQ(used, nullptr);
            EXPECT_TRUE(debris.empty());
            const int content = c.kind == Kind::BRICK ? static_cast<CBrick*>(block)->content
                                                      : static_cast<CQuestion*>(block)->content;
            EXPECT_EQ(content, c.contentAfter);
            if (c.kind == Kind::QUESTION) {
                // A block with content left shows the frame of the current blinkPhase, so the
                // expected picture is looked up with the same phase. In the table below only
                // TenCoinQuestion gets here with content left.
                const uint32_t* expected = c.contentAfter == 0
                                               ? SpriteFrame(SPR_USED_BLOCK, 0)
                                               : SpriteFrame(SPR_QUESTION, blinkPhase);
                EXPECT_EQ(FrameOf(block), expected);
            } else {
                EXPECT_EQ(FrameOf(block), SpriteFrame(SPR_BRICK, 0));
            }
            break;
        }
        case Becomes::REPLACED:
            EXPECT_EQ(block->state, STATE_DEAD);
            EXPECT_EQ(block->y, BY) << "a spent brick does not move itself";
            // ASSERT, as the lines below dereference it. The used block is born in mid-bump, at y
            // 92 with homeY 96, so the way back down is its to make and not the dead brick's.
            ASSERT_NE(used, nullptr);
            EXPECT_EQ(used->x, BX);
            EXPECT_EQ(used->y, BY - 4);
            EXPECT_EQ(used->homeY, BY);
            EXPECT_EQ(used->content, 0);
            EXPECT_EQ(FrameOf(used), SpriteFrame(SPR_USED_BLOCK, 0));
            EXPECT_TRUE(debris.empty());
            break;
        case Becomes::BROKEN:
            EXPECT_EQ(block->state, STATE_DEAD);
            EXPECT_EQ(used, nullptr);
            EXPECT_EQ(debris.size(), 4u);
            break;
    }
}

const std::vector<SOUNDREQUEST> BLOCK_ONLY = {Effect(SOUND_BLOCK)};
const std::vector<SOUNDREQUEST> WITH_COIN = {Effect(SOUND_BLOCK), Effect(SOUND_COIN)};
const std::vector<SOUNDREQUEST> WITH_RISE = {Effect(SOUND_BLOCK), Effect(SOUND_FLOWER_RISE)};
const std::vector<SOUNDREQUEST> WITH_BREAK = {Effect(SOUND_BLOCK), Effect(SOUND_BRICK_BROKEN)};

// The same code means different things to the two blocks: 3 is a star in a brick but a single coin
// in a question block. Codes unknown to a block, 7 for the brick and 9 for the question block, act
// like 0: a plain brick, a used question block. The hero's form matters in two places: a plain
// brick rises for a small hero and breaks for the others, and a power-up is a fungus for a small
// hero and a flower for the others.
INSTANTIATE_TEST_SUITE_P(
    Cases, Blow,
    ::testing::Values(BLOWCASE{"PlainBrickSmall", Kind::BRICK, 0, FORM_SMALL, Release::NOTHING,
                               Becomes::RAISED, 0, BLOCK_ONLY},
                      BLOWCASE{"PlainBrickBig", Kind::BRICK, 0, FORM_BIG, Release::NOTHING,
                               Becomes::BROKEN, 0, WITH_BREAK},
                      BLOWCASE{"PlainBrickFire", Kind::BRICK, 0, FORM_FIRE, Release::NOTHING,
                               Becomes::BROKEN, 0, WITH_BREAK},
                      BLOWCASE{"UnknownCodeBrickIsPlain", Kind::BRICK, 7, FORM_BIG,
                               Release::NOTHING, Becomes::BROKEN, 0, WITH_BREAK},
                      BLOWCASE{"PowerUpBrickSmall", Kind::BRICK, 1, FORM_SMALL, Release::FUNGUS,
                               Becomes::REPLACED, 0, WITH_RISE},
                      BLOWCASE{"PowerUpBrickBigNeverBreaks", Kind::BRICK, 1, FORM_BIG,
                               Release::FLOWER, Becomes::REPLACED, 0, WITH_RISE},
                      BLOWCASE{"PowerUpBrickFire", Kind::BRICK, 1, FORM_FIRE, Release::FLOWER,
                               Becomes::REPLACED, 0, WITH_RISE},
                      BLOWCASE{"CoinBrickSmall", Kind::BRICK, 2, FORM_SMALL, Release::COIN,
                               Becomes::RAISED, 9, WITH_COIN},
                      BLOWCASE{"CoinBrickBigDoesNotBreak", Kind::BRICK, 2, FORM_BIG, Release::COIN,
                               Becomes::RAISED, 9, WITH_COIN},
                      BLOWCASE{"StarBrickSmall", Kind::BRICK, 3, FORM_SMALL, Release::STAR,
                               Becomes::REPLACED, 0, WITH_RISE},
                      BLOWCASE{"StarBrickBig", Kind::BRICK, 3, FORM_BIG, Release::STAR,
                               Becomes::REPLACED, 0, WITH_RISE},
                      BLOWCASE{"PowerUpQuestionSmall", Kind::QUESTION, 1, FORM_SMALL,
                               Release::FUNGUS, Becomes::RAISED, 0, WITH_RISE},
                      BLOWCASE{"PowerUpQuestionBig", Kind::QUESTION, 1, FORM_BIG, Release::FLOWER,
                               Becomes::RAISED, 0, WITH_RISE},
                      BLOWCASE{"PowerUpQuestionFire", Kind::QUESTION, 1, FORM_FIRE, Release::FLOWER,
                               Becomes::RAISED, 0, WITH_RISE},
                      BLOWCASE{"TenCoinQuestion", Kind::QUESTION, 2, FORM_BIG, Release::COIN,
                               Becomes::RAISED, 9, WITH_COIN},
                      BLOWCASE{"OneCoinQuestion", Kind::QUESTION, 3, FORM_SMALL, Release::COIN,
                               Becomes::RAISED, 0, WITH_COIN},
                      BLOWCASE{"UsedQuestionSmall", Kind::QUESTION, 0, FORM_SMALL, Release::NOTHING,
                               Becomes::UNMOVED, 0, BLOCK_ONLY},
                      BLOWCASE{"UsedQuestionBig", Kind::QUESTION, 0, FORM_BIG, Release::NOTHING,
                               Becomes::UNMOVED, 0, BLOCK_ONLY},
                      BLOWCASE{"UnknownCodeQuestionIsUsed", Kind::QUESTION, 9, FORM_BIG,
                               Release::NOTHING, Becomes::UNMOVED, 0, BLOCK_ONLY}),
    [](const ::testing::TestParamInfo<BLOWCASE>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Coins over several blows.

TEST_F(Blocks, TenCoinBrickGivesTenCoinsThenBecomesAUsedBlock) {
    // Code 2 fills the brick with ten coins. Blow 1 leaves 9, blow 9 leaves 1, and blow 10 gives
    // the last coin and kills the brick, putting a used block in its place.
    CBrick* brick = Add<CBrick>(BX, BY, 2);
    CBimlo* hero = HeroUnder(FORM_BIG);
    std::vector<SOUNDREQUEST> expected;
    for (int blow = 1; blow <= 10; ++blow) {
        SCOPED_TRACE(blow);
        HeadBlow(hero);
        expected.push_back(Effect(SOUND_BLOCK));
        expected.push_back(Effect(SOUND_COIN));
        // Only the brick is updated in this loop, so no coin finishes its flight and the count
        // equals the number of blows.
        EXPECT_EQ(All<CCoin>().size(), static_cast<size_t>(blow));
        if (blow < 10) {
            EXPECT_EQ(brick->state, STATE_ALIVE) << "a coin brick never breaks";
            EXPECT_EQ(brick->y, BY - 4);
            EXPECT_EQ(brick->content, 10 - blow);
            EXPECT_EQ(UsedBlockOtherThan(nullptr), nullptr);
            // Three updates bring the brick from 92 back to 96, where it touches the hero's head
            // again; the next blow then meets it as the first did.
            for (int t = 0; t < 3; ++t)
                brick->Update();
            EXPECT_EQ(brick->y, BY);
        }
    }
    EXPECT_EQ(soundLog, expected);
    EXPECT_EQ(brick->state, STATE_DEAD);
    // The brick was at rest when the tenth blow killed it and stays at 96. The used block is the
    // one that is raised.
    EXPECT_EQ(brick->y, BY);
    CQuestion* used = UsedBlockOtherThan(nullptr);
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(used->content, 0);
    EXPECT_EQ(used->y, BY - 4);
    EXPECT_EQ(used->homeY, BY);
}

TEST_F(Blocks, TenCoinQuestionStaysAndTurnsUsedAfterTheTenthCoin) {
    // Unlike the brick, the question block stays the same object to the end: its content runs down
    // to 0 and its picture changes to the used block.
    CQuestion* q = Add<CQuestion>(BX, BY, 2);
    CBimlo* hero = HeroUnder(FORM_SMALL);
    for (int blow = 1; blow <= 10; ++blow) {
        HeadBlow(hero);
        for (int t = 0; t < 3; ++t)
            q->Update();
    }
    EXPECT_EQ(All<CCoin>().size(), 10u);
    EXPECT_EQ(q->content, 0);
    EXPECT_EQ(q->state, STATE_ALIVE);
    EXPECT_EQ(FrameOf(q), SpriteFrame(SPR_USED_BLOCK, 0));

    // Cleared so that the comparison sees the eleventh blow alone. An empty block still sounds,
    // but it gives no coin and stays at 96.
    soundLog.clear();
    HeadBlow(hero);
    EXPECT_EQ(soundLog, BLOCK_ONLY);
    EXPECT_EQ(q->y, BY);
    EXPECT_EQ(All<CCoin>().size(), 10u);
}

// ---------------------------------------------------------------------------
// Bump and return.

struct BUMPCASE {
    const char* name;
    std::vector<int> blowTicks;  // ticks on which a blow lands, before the block's update
    std::vector<int> yTrace;     // block y after each update
};

void PrintTo(const BUMPCASE& c, std::ostream* os) {
    *os << c.name;
}

class BumpReturn : public Blocks, public ::testing::WithParamInterface<BUMPCASE> {};

// A blow lands before the update of its tick and starts the three-tick wait again.
// SecondBlowNextTick: the blow at tick 0 raises the block from 96 to 92, the one at tick 1 to 88,
// it waits there through tick 2, and the update of tick 3 takes it down all 8 pixels at once.
TEST_P(BumpReturn, ReturnsInOneMoveThreeTicksAfterTheLastBlow) {
    const BUMPCASE& c = GetParam();
    CBimlo* hero = Hero(0, 200, FORM_SMALL);  // only delivers the blows
    // A plain brick for a small hero and a coin question block share the rule.
    CObject* blocks[] = {Add<CBrick>(BX, BY, 0), Add<CQuestion>(BX + 32, BY, 2)};
    // The two blocks stand 16 pixels apart and do not touch. The question block starts with ten
    // coins and no case has more than two blows, so it is not used up, which would stop it from
    // rising.
    for (CObject* block : blocks) {
        SCOPED_TRACE(block->x == BX ? "brick" : "question");
        std::vector<int> trace;
        for (size_t t = 0; t < c.yTrace.size(); ++t) {
            if (std::count(c.blowTicks.begin(), c.blowTicks.end(), static_cast<int>(t)) != 0) {
                block->OnHit(hero, HIT_BUMP);
            }
            block->Update();
            trace.push_back(block->y);
        }
        EXPECT_EQ(trace, c.yTrace);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BumpReturn,
    ::testing::Values(BUMPCASE{"OneBlow", {0}, {92, 92, 96, 96, 96}},
                      BUMPCASE{"SecondBlowNextTick", {0, 1}, {92, 88, 88, 96, 96}},
                      BUMPCASE{"SecondBlowLastRaisedTick", {0, 2}, {92, 92, 88, 88, 96, 96}},
                      BUMPCASE{"BlowAfterReturn", {0, 3}, {92, 92, 96, 92, 92, 96, 96}},
                      BUMPCASE{"NoBlowStaysAtRest", {}, {96, 96, 96, 96}}),
    [](const ::testing::TestParamInfo<BUMPCASE>& i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// What a moving block does to what it touches.

struct ONTOPCASE {
    const char* name;
    int kind;
    int state;
    bool bumped;
};

void PrintTo(const ONTOPCASE& c, std::ostream* os) {
    *os << c.name;
}

class OnTop : public Blocks, public ::testing::WithParamInterface<ONTOPCASE> {};

TEST_P(OnTop, OnlyLiveEnemiesGetBumpedAndNothingCutsTheBumpShort) {
    const ONTOPCASE& c = GetParam();
    // brick code and hero form: plain brick that only bumps, one that breaks,
    // a power-up brick whose used block does the bump, a coin question block.
    const std::tuple<bool, int, int> scenes[] = {
        {true, 0, FORM_SMALL}, {true, 0, FORM_BIG}, {true, 1, FORM_SMALL}, {false, 2, FORM_SMALL}};
    for (const auto& [isBrick, code, form] : scenes) {
        SCOPED_TRACE(::testing::Message()
                     << (isBrick ? "brick " : "question ") << code << " form " << form);
        // The scenes share one world, and what an earlier one left would stand in the same places
        // and confuse the search for the used block.
        game.DeleteAll();
        CObject* block = isBrick ? static_cast<CObject*>(Add<CBrick>(BX, BY, code))
                                 : Add<CQuestion>(BX, BY, code);
        CTestBox* top = Add<CTestBox>(c.kind, BX, BY - 16);
        top->state = c.state;
        CBimlo* hero = HeroUnder(form);

        HeadBlow(hero);

        if (c.bumped) {
            ASSERT_EQ(top->hits.size(), 1u);
            EXPECT_EQ(top->hits[0].first->kind, KIND_BLOCK);
            EXPECT_EQ(top->hits[0].first->x, BX);
            EXPECT_EQ(top->hits[0].second, HIT_BUMP);
        } else {
            EXPECT_TRUE(top->hits.empty());
        }
        // The block was told as the mover, and the box on top stayed put.
        EXPECT_FALSE(top->contacts.empty());
        EXPECT_EQ(top->y, BY - 16);
        // The power-up brick dies and its used block makes the bump. The plain brick broken by a
        // big hero is dead too, but it rose to 92 itself before breaking; code 0 tells it apart.
        const CObject* mover =
            block->state == STATE_DEAD && code != 0 ? UsedBlockOtherThan(block) : block;
        ASSERT_NE(mover, nullptr);
        EXPECT_EQ(mover->y, BY - 4) << "the bump goes the full 4 pixels into the box above";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OnTop,
                         ::testing::Values(ONTOPCASE{"LiveEnemy", KIND_ENEMY, STATE_ALIVE, true},
                                           ONTOPCASE{"DyingEnemy", KIND_ENEMY, STATE_DYING, false},
                                           ONTOPCASE{"Item", KIND_ITEM, STATE_ALIVE, false},
                                           ONTOPCASE{"Block", KIND_BLOCK, STATE_ALIVE, false},
                                           ONTOPCASE{"Bullet", KIND_BULLET, STATE_ALIVE, false}),
                         [](const ::testing::TestParamInfo<ONTOPCASE>& i) {
                             return std::string(i.param.name);
                         });

// The enemy stands 4 pixels off to the side and still counts as standing on the brick. HeadBlow
// runs no update, so the three Update calls at the end are the whole wait: 92 after two, 96 after
// the third.
TEST_F(Blocks, EnemyStandingOnBumpedBrickIsBumpedAndBrickRestsThreeTicksLater) {
    CBrick* brick = Add<CBrick>(BX, BY, 0);
    CTestBox* enemy = Add<CTestBox>(KIND_ENEMY, BX + 4, BY - 16);
    CBimlo* hero = HeroUnder(FORM_SMALL);
    HeadBlow(hero);
    ASSERT_EQ(enemy->hits.size(), 1u);
    EXPECT_EQ(enemy->hits[0].first, brick);
    EXPECT_EQ(enemy->hits[0].second, HIT_BUMP);
    // The enemy was told with the brick as the mover coming up under it.
    ASSERT_EQ(enemy->contacts.size(), 1u);
    EXPECT_EQ(enemy->contacts[0].side, SIDE_BOTTOM);
    EXPECT_FALSE(enemy->contacts[0].isMover);
    brick->Update();
    brick->Update();
    EXPECT_EQ(brick->y, BY - 4);
    brick->Update();
    EXPECT_EQ(brick->y, BY);
}

// The raised brick spans 92 to 108, and the enemy is added at 108 after the blow, so the way up
// cannot have hit it. The third update moves the brick down 4 pixels into the enemy: it is hit
// once, and the brick still reaches 96.
TEST_F(Blocks, EnemyMetOnTheWayBackDownIsBumpedToo) {
    CBimlo* hero = Hero(0, 200, FORM_SMALL);
    CBrick* brick = Add<CBrick>(BX, BY, 0);
    brick->OnHit(hero, HIT_BUMP);
    // Walked in under the raised brick, touching its bottom.
    CTestBox* enemy = Add<CTestBox>(KIND_ENEMY, BX, BY + 12);
    for (int t = 0; t < 3; ++t)
        brick->Update();
    EXPECT_EQ(brick->y, BY);
    ASSERT_EQ(enemy->hits.size(), 1u);
    EXPECT_EQ(enemy->hits[0].first, brick);
    EXPECT_EQ(enemy->hits[0].second, HIT_BUMP);
}

// Each enemy starts 2 pixels from the nearer block: the left one spans 46 to 62 before the brick
// at 64, the right one begins at 98 after the question block ending at 96. Their moves of 4 are
// blocked, and since the enemies move and not the blocks, no bump results.
TEST_F(Blocks, EnemyWalkingIntoABlockIsNotBumped) {
    CBrick* brick = Add<CBrick>(BX, BY, 0);
    CQuestion* q = Add<CQuestion>(BX + 16, BY, 2);
    CTestBox* left = Add<CTestBox>(KIND_ENEMY, BX - 18, BY);
    CTestBox* right = Add<CTestBox>(KIND_ENEMY, BX + 34, BY);
    EXPECT_EQ(game.MoveObject(left, 4, 0), MOVE_BLOCKED_X);
    EXPECT_EQ(game.MoveObject(right, -4, 0), MOVE_BLOCKED_X);
    EXPECT_TRUE(left->hits.empty());
    EXPECT_TRUE(right->hits.empty());
    EXPECT_EQ(brick->y, BY);
    EXPECT_EQ(q->y, BY);
}

// ---------------------------------------------------------------------------
// Debris.

TEST_F(Blocks, DebrisStartsWhereTheBumpedBrickStands) {
    Add<CBrick>(BX, BY, 0);
    // The brick first rises to 92 and then breaks, so its quarters start at 92 and 100 and not at
    // 96 and 104.
    HeadBlow(HeroUnder(FORM_BIG));
    std::vector<std::tuple<int, int, int, int>> pieces;
    for (CBrokenBrick* d : All<CBrokenBrick>()) {
        pieces.emplace_back(d->x, d->y, d->vx, d->vy);
        EXPECT_EQ(d->width, 8);
        EXPECT_EQ(d->height, 8);
        EXPECT_EQ(d->kind, KIND_BLOCK);
        EXPECT_EQ(d->state, STATE_DYING);
        EXPECT_EQ(d->layer, 1);
        EXPECT_EQ(FrameOf(d), SpriteFrame(SPR_DEBRIS, 0));
    }
    // Sorted by x, then y, so the test does not depend on the order in which the pieces are made;
    // the expected list is written in that order.
    std::sort(pieces.begin(), pieces.end());
    const std::vector<std::tuple<int, int, int, int>> expected = {
        {BX, BY - 4, -3, -16},      // top-left
        {BX, BY + 4, -3, -10},      // bottom-left
        {BX + 8, BY - 4, 3, -16},   // top-right
        {BX + 8, BY + 4, 3, -10}};  // bottom-right
    EXPECT_EQ(pieces, expected);
}

TEST_F(Blocks, BrickRaisedByASmallBlowBreaksWhereItStands) {
    CBrick* brick = Add<CBrick>(BX, BY, 0);
    brick->OnHit(Hero(0, 200, FORM_SMALL), HIT_BUMP);
    EXPECT_EQ(brick->state, STATE_ALIVE);
    // Added without Hero, so game.hero is still the small one: what counts is the form of the one
    // who strikes.
    brick->OnHit(Add<CBimlo>(0, 200, FORM_BIG), HIT_BUMP);
    EXPECT_EQ(brick->state, STATE_DEAD);
    // 1000 is far from the expected value, so the check also fails when there is no debris. The
    // second blow raises the brick from 92 to 88 before it breaks.
    int topY = 1000;
    for (CBrokenBrick* d : All<CBrokenBrick>())
        topY = std::min(topY, d->y);
    EXPECT_EQ(topY, BY - 8);
}

TEST_F(Blocks, DebrisFallsThroughEverythingWithGravityUpToTwenty) {
    CTestBox* floor = Block(0, 160, 288, 16);
    CBrokenBrick* piece = Add<CBrokenBrick>(BX, BY - 4, -3, -16);
    std::vector<int> vys, ys;
    for (int t = 0; t < 20; ++t) {
        // Gravity comes before the move: vy goes from -16 to -14 and the first step is 14 pixels,
        // not 16. The climb is then 14 + 12 + 10 + 8 + 6 + 4 + 2 = 56.
        piece->Update();
        vys.push_back(piece->vy);
        ys.push_back(piece->y);
        EXPECT_EQ(piece->x, BX - 3 * (t + 1));
    }
    const std::vector<int> expectedVy = {-14, -12, -10, -8, -6, -4, -2, 0,  2,  4,
                                         6,   8,   10,  12, 14, 16, 18, 20, 20, 20};
    EXPECT_EQ(vys, expectedVy);
    // Up 56 to y 36, back down through the floor at 160 without stopping.
    EXPECT_EQ(*std::min_element(ys.begin(), ys.end()), BY - 4 - 56);
    // From 36 the fall adds 90 while the speed grows to 18, and 60 in the three ticks at the limit
    // of 20, which ends at 186, below the floor's lower edge at 176.
    EXPECT_EQ(ys.back(), BY - 4 - 56 + (2 + 4 + 6 + 8 + 10 + 12 + 14 + 16 + 18 + 20 * 3));
    EXPECT_FALSE(floor->contacts.empty()) << "the floor was met, but did not stop the piece";
}

}  // namespace
