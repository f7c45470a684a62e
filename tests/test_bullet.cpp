// The fire form's bullet: its bouncing flight, what stops it and what it strikes.
#include <ostream>
#include <vector>

#include "objects/bullet.h"
#include "objects/fungusdemon.h"
#include "tests/support/world_fixture.h"

namespace {

constexpr int GROUND_TOP = 200;

class BulletTest : public WorldTest {
protected:
    CTestBox* Ground() { return Block(-2000, GROUND_TOP, 4000, 16); }
    CTestBox* Enemy(int x, int y, int w = 16, int h = 16) {
        return Add<CTestBox>(KIND_ENEMY, x, y, w, h);
    }
};

TEST_F(BulletTest, BouncesAlongFlatGroundInTwelvePixelArcs) {
    Ground();
    CBullet* b = Add<CBullet>(50, GROUND_TOP - 8, false);

    // The first move meets the ground at once; then rise 6, 4, 2, pause, fall
    // 2, 4, 6 and land on the next tick, again and again.
    const std::vector<int> drops = {0, -6, -4, -2, 0, 2, 4, 6, 0, -6, -4, -2, 0, 2, 4, 6, 0};
    int y = b->y;
    for (size_t t = 0; t < drops.size(); ++t) {
        SCOPED_TRACE(t + 1);
        b->Update();
        y += drops[t];
        EXPECT_EQ(b->y, y);
        EXPECT_EQ(b->x, 50 + 10 * static_cast<int>(t + 1));
        EXPECT_EQ(b->frame, static_cast<int>((t + 1) % 4));
        EXPECT_EQ(b->state, STATE_ALIVE);
    }
    EXPECT_EQ(b->y, GROUND_TOP - 8);
    EXPECT_EQ(b->vy, -8);
    EXPECT_TRUE(soundLog.empty());
}

TEST_F(BulletTest, LeftwardBulletFliesLeftAtTen) {
    Ground();
    CBullet* b = Add<CBullet>(200, GROUND_TOP - 8, true);
    b->Update();
    b->Update();
    EXPECT_EQ(b->x, 180);
    EXPECT_EQ(b->vx, -10);
}

// What an obstacle does to a bullet depends on where the bullet meets it: a
// face or an underside ends it, a top bounces it. The obstacle's own state and
// kind do not matter, items aside.
struct STOPCASE {
    const char* name;
    int kind;
    int state;
    int approach;  // SIDE_LATERAL: flies into its face; SIDE_BOTTOM: falls onto it;
                   // SIDE_TOP: rises into its underside
};

void PrintTo(const STOPCASE& c, std::ostream* os) {
    *os << c.name;
}

class BulletStops : public BulletTest, public ::testing::WithParamInterface<STOPCASE> {};

TEST_P(BulletStops, DiesAtFacesAndUndersidesBouncesOnTops) {
    const STOPCASE& c = GetParam();
    CObject* obstacle;
    if (c.kind == KIND_HERO) {
        obstacle = Hero(0, 0, FORM_BIG);
    } else {
        obstacle = Add<CTestBox>(c.kind, 0, 0, 16, 32);
    }
    obstacle->state = c.state;
    obstacle->x = 100;
    obstacle->y = 100;
    game.Moved(obstacle);
    CBullet* b = Add<CBullet>(0, 0, false);
    switch (c.approach) {
        case SIDE_LATERAL:  // 2 pixels short of the face, level with it
            b->x = 90;
            b->y = 110;
            break;
        case SIDE_BOTTOM:  // 4 pixels above its top, on its way down
            b->x = 104;
            b->y = 88;
            b->vy = 4;
            b->vx = 0;
            break;
        case SIDE_TOP:  // 4 pixels below its underside, rising
            b->x = 104;
            b->y = 136;
            b->vy = -8;
            b->vx = 0;
            break;
    }
    b->Update();

    switch (c.approach) {
        case SIDE_LATERAL:
            EXPECT_EQ(b->state, STATE_DEAD);
            EXPECT_EQ(b->x, 92);  // at the face, not inside
            break;
        case SIDE_BOTTOM:
            EXPECT_EQ(b->state, STATE_ALIVE);
            EXPECT_EQ(b->y, 92);
            EXPECT_EQ(b->vy, -8);
            break;
        case SIDE_TOP:
            EXPECT_EQ(b->state, STATE_DEAD);
            EXPECT_EQ(b->y, 132);
            break;
    }
    if (c.kind == KIND_HERO) {
        // A bullet never hurts the hero.
        EXPECT_EQ(static_cast<CBimlo*>(obstacle)->hurtTimer, 0);
        EXPECT_TRUE(soundLog.empty());
    } else {
        EXPECT_TRUE(static_cast<CTestBox*>(obstacle)->hits.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Obstacles, BulletStops,
    ::testing::Values(STOPCASE{"WallFace", KIND_BLOCK, STATE_ALIVE, SIDE_LATERAL},
                      STOPCASE{"BlockTop", KIND_BLOCK, STATE_ALIVE, SIDE_BOTTOM},
                      STOPCASE{"Ceiling", KIND_BLOCK, STATE_ALIVE, SIDE_TOP},
                      STOPCASE{"HeroSide", KIND_HERO, STATE_ALIVE, SIDE_LATERAL},
                      STOPCASE{"HeroHead", KIND_HERO, STATE_ALIVE, SIDE_BOTTOM},
                      STOPCASE{"DyingEnemySide", KIND_ENEMY, STATE_DYING, SIDE_LATERAL},
                      STOPCASE{"DyingEnemyTop", KIND_ENEMY, STATE_DYING, SIDE_BOTTOM},
                      STOPCASE{"OtherBulletSide", KIND_BULLET, STATE_ALIVE, SIDE_LATERAL}),
    [](const ::testing::TestParamInfo<STOPCASE>& info) { return info.param.name; });

TEST_F(BulletTest, PassesThroughItemsAndTheViewEdge) {
    CTestBox* coin = Add<CTestBox>(KIND_ITEM, 100, 100);
    CBullet* b = Add<CBullet>(90, 104, false);
    b->Update();
    EXPECT_EQ(b->x, 100);
    EXPECT_EQ(b->state, STATE_ALIVE);
    ASSERT_EQ(coin->contacts.size(), 1u);  // told, but not an obstacle
    EXPECT_TRUE(coin->hits.empty());

    CBullet* out = Add<CBullet>(282, 50, false);
    out->Update();
    EXPECT_EQ(out->x, 292);
    EXPECT_EQ(out->state, STATE_ALIVE);
}

TEST_F(BulletTest, StrikesEveryLiveEnemyAlongOneStep) {
    // Three thin enemies within the next 10 pixels, one just beyond them.
    CTestBox* first = Enemy(109, 100, 2, 16);
    CTestBox* second = Enemy(112, 100, 2, 16);
    CTestBox* dying = Enemy(114, 100, 2, 16);
    dying->state = STATE_DYING;
    CTestBox* third = Enemy(116, 100, 1, 16);
    CTestBox* beyond = Enemy(118, 100, 4, 16);
    CBullet* b = Add<CBullet>(100, 104, false);
    b->Update();

    EXPECT_EQ(b->state, STATE_DEAD);
    for (CTestBox* e : {first, second, third}) {
        ASSERT_EQ(e->hits.size(), 1u);
        EXPECT_EQ(e->hits[0].first, b);
        EXPECT_EQ(e->hits[0].second, HIT_DAMAGE);
    }
    EXPECT_TRUE(dying->hits.empty());
    EXPECT_TRUE(beyond->contacts.empty());
    EXPECT_EQ(b->x, 110);  // spent on the first, it flew the whole step
}

TEST_F(BulletTest, EnemyWalkingIntoABulletIsStruck) {
    Ground();
    CFungusDemon* demon = Add<CFungusDemon>(109, GROUND_TOP - 16);
    CBullet* b = Add<CBullet>(100, GROUND_TOP - 8, false);
    demon->Update();

    EXPECT_EQ(b->state, STATE_DEAD);
    EXPECT_EQ(demon->state, STATE_DYING);
    EXPECT_EQ(soundLog, std::vector<SOUNDREQUEST>{Effect(SOUND_KILL_DEMON)});
}

TEST_F(BulletTest, BigHerosBulletFallsSixteenPixelsBeforeItsFirstBounce) {
    Ground();
    CBimlo* hero = Hero(40, GROUND_TOP - 32, FORM_FIRE);
    hero->Fire();
    ASSERT_EQ(game.objects.size(), 3u);
    CBullet* b = nullptr;
    for (CObject* o : game.objects)
        if (o->kind == KIND_BULLET) b = static_cast<CBullet*>(o);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->x, 48);
    EXPECT_EQ(b->y, GROUND_TOP - 24);
    const std::vector<int> falls = {2, 4, 6};  // 12 of the 16 pixels
    for (int d : falls) {
        const int y = b->y;
        b->Update();
        EXPECT_EQ(b->y, y + d);
    }
    b->Update();  // vy 8 covers the last 4: lands
    EXPECT_EQ(b->y, GROUND_TOP - 8);
    EXPECT_EQ(b->vy, -8);
    EXPECT_EQ(soundLog, std::vector<SOUNDREQUEST>{Effect(SOUND_BULLET)});
}

}  // namespace
