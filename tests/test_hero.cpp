// The hero on plain floors and boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "graphics/art/art.h"
#include "objects/bimlo.h"
#include "objects/bullet.h"
#include "tests/support/world_fixture.h"

namespace {

// Within this class and its tests the bare name Hero means the class itself and hides the base's
// function of that name. That is why a hero is made with WorldTest::Hero(...) throughout.
class Hero : public WorldTest {
protected:
    static constexpr int FLOOR = 200;
    // A floor from x = 0 to 288 whose top is at FLOOR.
    void Floor() {
        // 18 blocks, 16 pixels apart. A test that lets the hero run must keep him short of x =
        // 288, or he drops off the end.
        for (int x = 0; x < 288; x += 16)
            Block(x, FLOOR);
    }
    // Places the hero by his top edge so that his feet are on the floor: y = 200 - 16 = 184 for
    // the small form, 200 - 32 = 168 for the taller ones. Floor() must have been called first, or
    // there is nothing to settle on.
    CBimlo* StandingHero(int x, int form = FORM_SMALL) {
        CBimlo* h = WorldTest::Hero(x, FLOOR - (form == FORM_SMALL ? 16 : 32), form);
        h->Update();  // settles: onGround from the first move
        return h;
    }
};

// Gravity adds 2 to vy before each move, so a jump at -18 rises 16 + 14 + 12 + 10 + 8 + 6 + 4 + 2
// = 72 pixels. The way down takes as long, so 30 ticks leave plenty of time to land.
TEST_F(Hero, StandingJumpRises72AndLands) {
    Floor();
    CBimlo* h = StandingHero(64);
    ASSERT_TRUE(h->onGround);
    const int ground = h->y;
    h->Jump();
    EXPECT_EQ(soundLog, std::vector<SOUNDREQUEST>{Effect(SOUND_JUMP)});
    EXPECT_EQ(h->vy, -18);
    // y grows downwards, so the highest point is the smallest y.
    int top = h->y;
    for (int i = 0; i < 30; ++i) {
        h->Update();
        top = std::min(top, h->y);
    }
    EXPECT_EQ(ground - top, 72);
    EXPECT_EQ(h->y, ground);
    EXPECT_TRUE(h->onGround);
}

// A starting speed and the jump speed it must give. The border lies between 5 and 6 to the right,
// and -10 shows that an equally fast run to the left earns nothing extra.
struct JUMPCASE {
    int vx;
    int vy;
};
class JumpSpeed : public Hero, public ::testing::WithParamInterface<JUMPCASE> {};
TEST_P(JumpSpeed, OnlyAFastRunRightJumpsHigher) {
    Floor();
    CBimlo* h = StandingHero(64);
    // Set by hand, with no Update before Jump, so friction cannot lower the speed that the case is
    // about.
    h->vx = GetParam().vx;
    h->Jump();
    EXPECT_EQ(h->vy, GetParam().vy);
}
INSTANTIATE_TEST_SUITE_P(Cases, JumpSpeed,
                         ::testing::Values(JUMPCASE{10, -20}, JUMPCASE{6, -20}, JUMPCASE{5, -18},
                                           JUMPCASE{-10, -18}, JUMPCASE{0, -18}),
                         [](const ::testing::TestParamInfo<JUMPCASE>& i) {
                             // Test names may hold just letters, digits and underscores, so the
                             // minus sign is put into words: -10 becomes left_at_10.
                             const int vx = i.param.vx;
                             if (vx == 0) return std::string("standing");
                             return (vx < 0 ? "left_at_" : "right_at_") +
                                    std::to_string(vx < 0 ? -vx : vx);
                         });

TEST_F(Hero, NoJumpInTheAirButRightAfterLanding) {
    Floor();
    CBimlo* h = StandingHero(64);
    h->Jump();
    h->Jump();  // before the next tick: onGround is already false
    EXPECT_EQ(soundLog.size(), 1u);
    // Well short of landing: one tick into the rise he must still refuse. The sound count tells
    // whether a jump was accepted, as each one logs a sound.
    h->Update();
    h->Jump();
    EXPECT_EQ(soundLog.size(), 1u);
}

// Each block under the feet takes 1 from vx per tick, and vx stops at 0. At x = 40 the 16-pixel
// hero covers parts of two blocks, so 5 goes to 3, 1, 0. At x = 32 he begins on a single block,
// giving 4, and then has slid onto a second, giving 2 and 0.
struct FRICTIONCASE {
    int x;
    std::vector<int> vx;  // vx after each tick, starting from 5
};
class Friction : public Hero, public ::testing::WithParamInterface<FRICTIONCASE> {};
TEST_P(Friction, OnePerContactUnderTheFeet) {
    Floor();
    CBimlo* h = StandingHero(GetParam().x);
    h->vx = 5;
    std::vector<int> seen;
    for (size_t i = 0; i < GetParam().vx.size(); ++i) {
        h->Update();
        seen.push_back(h->vx);
    }
    EXPECT_EQ(seen, GetParam().vx);
}
INSTANTIATE_TEST_SUITE_P(Cases, Friction,
                         ::testing::Values(FRICTIONCASE{40, {3, 1, 0, 0}},   // across two
                                           FRICTIONCASE{32, {4, 2, 0, 0}}),  // one, then two
                         [](const ::testing::TestParamInfo<FRICTIONCASE>& i) {
                             return "at_x" + std::to_string(i.param.x);
                         });

TEST_F(Hero, WalkAcceleratesToFiveAndRunsToTen) {
    Floor();
    CBimlo* h = StandingHero(0);
    h->Move(DIR_RIGHT, false);
    // Eight ticks are enough to reach the limit, which is then held: 5 when walking, 10 when
    // running.
    for (int i = 0; i < 8; ++i)
        h->Update();
    EXPECT_EQ(h->vx, 5);
    h->Move(DIR_RIGHT, true);
    for (int i = 0; i < 8; ++i)
        h->Update();
    EXPECT_EQ(h->vx, 10);
    h->Move(DIR_RIGHT, false);  // letting go of run clamps at once
    h->Update();
    EXPECT_EQ(h->vx, 5);
    EXPECT_FALSE(h->facingLeft);
    // 112 is 7 * 16, so he stands exactly on one block and friction counts once. Walking left
    // takes another 1, and 5 becomes 3.
    h->x = 112;  // on one block
    h->Move(DIR_LEFT, false);
    h->Update();
    EXPECT_TRUE(h->facingLeft);
    EXPECT_EQ(h->vx, 3);  // walking against the motion: walk and friction
}

TEST_F(Hero, WalkFramesCycleOnTheGroundAndJumpFrameInTheAir) {
    Floor();
    CBimlo* h = StandingHero(0);
    h->Move(DIR_RIGHT, false);
    std::vector<int> frames;
    for (int i = 0; i < 7; ++i) {
        h->Update();
        frames.push_back(h->frame);
    }
    // Frames 1 to 3 are the walk, one step per tick. Seven ticks show two full rounds and the
    // start of a third.
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 1, 2, 3, 1}));
    h->Jump();
    h->Update();
    h->Update();
    EXPECT_EQ(h->frame, 4);
}

TEST_F(Hero, StompsALiveEnemyAndBounces) {
    CTestBox* enemy = Add<CTestBox>(KIND_ENEMY, 64, 100);
    // Made in the air rather than with StandingHero. Gravity turns vy 4 into 6, so his feet would
    // go from 96 to 102, past the enemy's top at 100.
    CBimlo* h = WorldTest::Hero(64, 80);
    h->vy = 4;
    h->Update();  // vy 6: lands on the enemy
    ASSERT_EQ(enemy->hits.size(), 1u);
    EXPECT_EQ(enemy->hits[0].second, HIT_STOMP);
    EXPECT_EQ(h->vy, -10);  // the bounce survives MOVE_BLOCKED_Y
    // The enemy's top less his height: 100 - 16 = 84.
    EXPECT_EQ(h->y, 84);
}

TEST_F(Hero, StarPowerKnocksEnemiesAndPassesThrough) {
    CTestBox* enemy = Add<CTestBox>(KIND_ENEMY, 80, 100);
    CBimlo* h = WorldTest::Hero(60, 100);
    h->StarPower();
    EXPECT_EQ(soundLog, std::vector<SOUNDREQUEST>{Music(MUSIC_STAR)});
    h->vx = 8;
    // Without run the speed would be clamped to the walking limit of 5, and he would not reach x =
    // 68 in one tick.
    h->run = true;
    h->Update();
    ASSERT_EQ(enemy->hits.size(), 1u);
    EXPECT_EQ(enemy->hits[0].second, HIT_DAMAGE);
    EXPECT_EQ(h->x, 68);  // not stopped
    // Counts from 1 because one Update has already run, which makes 200 in all. By then the star
    // has run out and the level's music must be back.
    for (int i = 1; i < 200; ++i)
        h->Update();
    EXPECT_EQ(h->starTimer, 0);
    EXPECT_EQ(soundLog.back(), Music(MUSIC_LEVEL));
}

TEST_F(Hero, BigHeroHitShrinksNextTickAndIsProtected) {
    Floor();
    CBimlo* h = StandingHero(64, FORM_BIG);
    // Shrinking from 32 to 16 pixels has to move y down by 16, so the feet are what to compare
    // before and after.
    const int feet = h->y + h->height;
    h->OnHit(nullptr, HIT_DAMAGE);
    EXPECT_EQ(soundLog, std::vector<SOUNDREQUEST>{Effect(SOUND_ATTACK_BIMLO)});
    // The hit is just noted for now; the form and the height change together in the next Update.
    EXPECT_EQ(h->form, FORM_BIG);
    h->OnHit(nullptr, HIT_DAMAGE);  // protected: nothing more
    EXPECT_EQ(soundLog.size(), 1u);
    h->Update();
    EXPECT_EQ(h->form, FORM_SMALL);
    EXPECT_EQ(h->height, 16);
    EXPECT_EQ(h->y + h->height, feet);
    EXPECT_EQ(h->hurtTimer, 39);
    CTestBox enemy(&game, KIND_ENEMY, 0, 0);
    // While he is protected an enemy does not block him, so he can walk out of the one that hit
    // him.
    EXPECT_FALSE(h->IsBlockedBy(&enemy));
}

TEST_F(Hero, SmallHeroDiesAndFallsThroughTheFloor) {
    Floor();
    CBimlo* h = StandingHero(64);
    h->OnHit(nullptr, HIT_DAMAGE);
    // The order counts: the music is stopped first, then the death sound starts.
    EXPECT_EQ(soundLog, (std::vector<SOUNDREQUEST>{Music(MUSIC_NONE), Effect(SOUND_DEATH)}));
    EXPECT_EQ(h->state, STATE_DYING);
    EXPECT_EQ(h->layer, 1);
    EXPECT_EQ(h->frame, 5);
    EXPECT_EQ(h->vy, -20);
    for (int i = 0; i < 40; ++i)
        h->Update();
    // Far below the floor's top at 200, so no block caught the dying hero on the way down.
    EXPECT_GT(h->y, 256);
    EXPECT_EQ(h->frame, 5);
}

// dy is what the change of form does to y so that the feet stay put: -16 when he grows from 16 to
// 32 pixels, 16 when he shrinks, 0 when the height stays the same. A shrinking fire hero goes
// straight to small, not to big.
struct GROWCASE {
    int form;
    int request;
    int newForm;
    int dy;
};
std::string FormName(int form) {
    return form == FORM_SMALL ? "small" : form == FORM_BIG ? "big" : "fire";
}
class Grow : public Hero, public ::testing::WithParamInterface<GROWCASE> {};
TEST_P(Grow, FormChangesAtTheNextUpdateKeepingTheFeet) {
    const GROWCASE& c = GetParam();
    CBimlo* h = WorldTest::Hero(64, 100, c.form);
    h->growRequest = c.request;
    const int y = h->y;
    h->vy = -2;  // cancels gravity so the move does not change y
    h->Update();
    EXPECT_EQ(h->form, c.newForm);
    EXPECT_EQ(h->height, c.newForm == FORM_SMALL ? 16 : 32);
    EXPECT_EQ(h->y, y + c.dy);
    // The request is used up, so it is not applied again on the next tick.
    EXPECT_EQ(h->growRequest, 0);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, Grow,
    ::testing::Values(GROWCASE{FORM_SMALL, 1, FORM_BIG, -16}, GROWCASE{FORM_BIG, 1, FORM_FIRE, 0},
                      GROWCASE{FORM_FIRE, 1, FORM_FIRE, 0}, GROWCASE{FORM_BIG, -1, FORM_SMALL, 16},
                      GROWCASE{FORM_FIRE, -1, FORM_SMALL, 16}),
    [](const ::testing::TestParamInfo<GROWCASE>& i) {
        // Gives names such as small_grows or fire_shrinks. They must differ from case to case, so
        // another case with the same form and direction would need a longer name.
        return FormName(i.param.form) + (i.param.request > 0 ? "_grows" : "_shrinks");
    });

TEST_F(Hero, OnlyTheFireFormFires) {
    for (int form : {FORM_SMALL, FORM_BIG}) {
        CBimlo* h = WorldTest::Hero(64, 100, form);
        const size_t before = game.objects.size();
        h->Fire();
        EXPECT_EQ(game.objects.size(), before);
    }
    EXPECT_TRUE(soundLog.empty());
    CBimlo* h = WorldTest::Hero(64, 100, FORM_FIRE);
    h->Fire();
    h->facingLeft = true;
    // Fired again with no Update in between, so the test also relies on there being no wait
    // between two shots.
    h->Fire();
    EXPECT_EQ(soundLog, (std::vector<SOUNDREQUEST>{Effect(SOUND_BULLET), Effect(SOUND_BULLET)}));
    std::vector<std::pair<int, int>> bullets;
    for (CObject* o : game.objects)
        if (o->kind == KIND_BULLET) bullets.push_back({o->x, o->vx});
    // Sorted so that the order of the game's object list does not matter. The shot to the left
    // starts at the hero's own x, 64, the one to the right 8 pixels further on.
    std::sort(bullets.begin(), bullets.end());
    EXPECT_EQ(bullets, (std::vector<std::pair<int, int>>{{64, -10}, {72, 10}}));
}

int CountColour(const uint32_t* p, int n, uint32_t c) {
    return static_cast<int>(std::count(p, p + n, c));
}

TEST_F(Hero, BlinksEveryOtherFrameWhileHurt) {
    CBimlo* h = WorldTest::Hero(64, 100);
    // No Update runs in this test: the blinking moves on with each GetFrame call, so calling it
    // more than once per drawn picture would upset the rhythm.
    h->hurtTimer = 10;
    bool fx, fy;
    int blank = 0, shown = 0;
    for (int i = 0; i < 6; ++i) {
        const uint32_t* p = h->GetFrame(&fx, &fy);
        if (CountColour(p, 256, TRANSPARENT_PIXEL) == 256) {
            ++blank;
        } else {
            ++shown;
            // The same pointer, not just equal pixels: the shown frames are the sprite's own
            // picture, not a recoloured copy.
            EXPECT_EQ(p, SpriteFrame(SPR_SMALL_HERO, 0));
        }
    }
    EXPECT_EQ(blank, 3);
    EXPECT_EQ(shown, 3);
}

TEST_F(Hero, FireAndStarColours) {
    CBimlo* h = WorldTest::Hero(64, 100, FORM_FIRE);
    bool fx, fy;
    const uint32_t* base = SpriteFrame(SPR_BIG_HERO, 0);
    const int n = 16 * 32;
    // Counts the three suit colours in the plain sprite. A recoloured frame must hold the same
    // numbers under the new colours; in the fire form red becomes the fire suit's colour and olive
    // becomes red.
    const int light = CountColour(base, n, INK_HERO_AMBER),
              mid = CountColour(base, n, INK_HERO_RED), dark = CountColour(base, n, INK_HERO_OLIVE);
    const uint32_t* p = h->GetFrame(&fx, &fy);
    EXPECT_EQ(CountColour(p, n, INK_HERO_AMBER), light);
    EXPECT_EQ(CountColour(p, n, HERO_FIRE_SUIT), mid);
    EXPECT_EQ(CountColour(p, n, INK_HERO_RED), dark);

    h->starTimer = 50;
    // Three frames: two star colourings, then the form's own picture.
    p = h->GetFrame(&fx, &fy);
    EXPECT_EQ(CountColour(p, n, HERO_STAR_FACE), light);
    // The plain sprite may hold this colour already. Those pixels stay as they are and add to the
    // recoloured ones, hence the sum; white is treated the same way below.
    EXPECT_EQ(CountColour(p, n, HERO_STAR_SUIT), mid + CountColour(base, n, HERO_STAR_SUIT));
    EXPECT_EQ(CountColour(p, n, HERO_STAR_OUTLINE), dark);
    p = h->GetFrame(&fx, &fy);
    EXPECT_EQ(CountColour(p, n, INK_WHITE), light + CountColour(base, n, INK_WHITE));
    EXPECT_EQ(CountColour(p, n, INK_HERO_RED), mid);
    EXPECT_EQ(CountColour(p, n, INK_HERO_AMBER), dark);
    p = h->GetFrame(&fx, &fy);
    EXPECT_EQ(CountColour(p, n, HERO_FIRE_SUIT), mid);  // the fire colours again
}

TEST_F(Hero, MirroredWhenFacingLeft) {
    CBimlo* h = WorldTest::Hero(64, 100);
    // Both start as the opposite of what is expected, so the checks fail if GetFrame leaves either
    // one unset.
    bool fx = false, fy = true;
    h->Move(DIR_LEFT, false);
    h->GetFrame(&fx, &fy);
    EXPECT_TRUE(fx);
    EXPECT_FALSE(fy);
}

}  // namespace
