// The world's tick: animation phase, the update pass, the camera, level
// building and the ends of levels and games.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "objects/bimlo.h"
#include "tests/support/world_fixture.h"
#include "world/levelpack.h"
#include "world/levels.h"

namespace {

// Shared fixture for the tests below; those that need a running game call NewGame themselves.
class Game : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Zeroed for each test because BlinkPhaseCycle checks the exact phase sequence from the
        // first tick on.
        blinkPhase = blinkCounter = blinkStep = 0;
    }
    // A kind with no objects gets no entry, so comparing the whole map also proves that no other
    // kind is present.
    std::map<int, int> KindCounts() {
        std::map<int, int> counts;
        for (CObject* o : game.objects)
            ++counts[o->kind];
        return counts;
    }
};

TEST_F(Game, BlinkPhaseCycle) {
    std::string seen;
    for (int i = 0; i < 9 + 17 * 2; ++i) {
        game.Tick();
        seen += static_cast<char>('0' + blinkPhase);
    }
    // From start-up the first stretch of 0 lasts 9 ticks, then 17-tick cycles.
    EXPECT_EQ(seen,
              "000000000"
              "11222110000000000"
              "11222110000000000");
}

// One box, 16 pixels high, and whether a single tick should take it out of game.objects.
struct REMOVECASE {
    int x, y, w, state;
    bool removed;
};
class Removal : public Game, public ::testing::WithParamInterface<REMOVECASE> {};
TEST_P(Removal, Limits) {
    const REMOVECASE& c = GetParam();
    CTestBox* o = Add<CTestBox>(KIND_ENEMY, c.x, c.y, c.w, 16);
    o->state = c.state;
    game.Tick();
    // After the tick o serves only as a lookup key, since a removed object must not be read
    // through.
    EXPECT_EQ(game.objects.count(o), c.removed ? 0u : 1u);
}
// Cases come in pairs on either side of a limit: x 320 stays and 321 goes, y 256 stays and 257
// goes. On the left the right edge counts, so -49 + 16 = -33 goes. A dead box goes even in full
// view.
INSTANTIATE_TEST_SUITE_P(
    Cases, Removal,
    ::testing::Values(
        REMOVECASE{320, 0, 16, STATE_ALIVE, false}, REMOVECASE{321, 0, 16, STATE_ALIVE, true},
        REMOVECASE{-48, 0, 16, STATE_ALIVE, false},  // x + width = -32
        REMOVECASE{-49, 0, 16, STATE_ALIVE, true}, REMOVECASE{0, 256, 16, STATE_ALIVE, false},
        REMOVECASE{0, 257, 16, STATE_ALIVE, true}, REMOVECASE{0, 0, 16, STATE_DYING, false},
        REMOVECASE{0, 0, 16, STATE_DEAD, true}),
    [](const ::testing::TestParamInfo<REMOVECASE>& i) {
        // e.g. "x_minus49_y0_alive_removed"
        auto n = [](int v) { return v < 0 ? "minus" + std::to_string(-v) : std::to_string(v); };
        const REMOVECASE& c = i.param;
        const char* state = c.state == STATE_ALIVE   ? "alive"
                            : c.state == STATE_DYING ? "dying"
                                                     : "dead";
        // Test names allow no minus sign, hence the spelled-out form. The state keeps the two
        // cases at 0,0 apart.
        return "x_" + n(c.x) + "_y_" + n(c.y) + "_" + state + (c.removed ? "_removed" : "_kept");
    });

TEST_F(Game, NewGameBuildsTheFirstTwentyColumns) {
    game.NewGame();
    ASSERT_NE(game.hero, nullptr);
    EXPECT_EQ(game.hero->x, 64);
    EXPECT_EQ(game.hero->y, 0);
    EXPECT_EQ(game.hero->form, FORM_SMALL);
    EXPECT_EQ(game.scrollX, 0);
    EXPECT_EQ(game.nextColumn, 20);
    // The set is handed out only while a hero exists; without one GetObjects returns null.
    EXPECT_EQ(game.GetObjects(), &game.objects);
    // Ground, one question block and one brick; no enemy.
    EXPECT_EQ(KindCounts(), (std::map<int, int>{{KIND_HERO, 1}, {KIND_BLOCK, 42}}));
    EXPECT_EQ(soundLog, std::vector<SOUNDREQUEST>{Music(MUSIC_LEVEL)});

    CBimlo* hero = game.hero;
    game.NewGame();  // Enter while playing changes nothing
    EXPECT_EQ(game.hero, hero);
    EXPECT_EQ(game.objects.size(), 43u);
}

TEST_F(Game, NewGameClearsWhatALostGameLeft) {
    // With this box left behind, the count after NewGame would be 44 instead of 43.
    CTestBox* leftover = Add<CTestBox>(KIND_ENEMY, 10, 10);
    (void)leftover;
    EXPECT_EQ(game.GetObjects(), nullptr);
    game.NewGame();
    EXPECT_EQ(game.objects.size(), 43u);
}

TEST_F(Game, HeroFallingOutEndsTheGameWithTheDeathSound) {
    game.NewGame();
    // Drops the level music logged by NewGame, so only the sounds of the fall are compared.
    soundLog.clear();
    game.hero->y = 257;
    game.Tick();
    EXPECT_EQ(game.hero, nullptr);
    EXPECT_EQ(game.GetObjects(), nullptr);
    EXPECT_EQ(soundLog, (std::vector<SOUNDREQUEST>{Music(MUSIC_NONE), Effect(SOUND_DEATH)}));
}

TEST_F(Game, DyingHeroLeavesSilently) {
    game.NewGame();
    // Same fall as in the test above, but a hero already dying must add no sound.
    game.hero->state = STATE_DYING;
    game.hero->y = 257;
    soundLog.clear();
    game.Tick();
    EXPECT_EQ(game.hero, nullptr);
    EXPECT_TRUE(soundLog.empty());
}

TEST_F(Game, ScrollBuildsEachColumnOnce) {
    game.NewGame();
    const size_t start = game.objects.size();
    game.Scroll(17);  // builds column 20: two ground tiles and a question block
    EXPECT_EQ(game.nextColumn, 21);
    EXPECT_EQ(game.objects.size(), start + 3);
    game.Scroll(0);
    EXPECT_EQ(game.scrollX, 17);
    EXPECT_EQ(game.objects.size(), start + 3);
    // Several columns in one step, each exactly once.
    std::multiset<int> columns;
    // Object x is relative to the screen, so adding scrollX restores the level position. The
    // multiset keeps duplicates, which would expose a column built twice.
    game.Scroll(48);
    for (CObject* o : game.objects)
        if (o->kind == KIND_BLOCK && o->y == 224) columns.insert(o->x + game.scrollX);
    for (int c = 0; c < game.nextColumn; ++c) {
        // Columns with no tile in row 14 (y 224) are skipped.
        if (game.pack->maps[0].Cell(c, 14) != 0) {
            EXPECT_EQ(columns.count(c * 16), 1u) << c;
        }
    }
    // (17 + 48 + 288 + 15) / 16 is 23, the last column built, so the next is 24.
    EXPECT_EQ(game.nextColumn, (17 + 48 + 288 + 15) / 16 + 1);
}

TEST_F(Game, CameraKeepsTheHeroAt136AndStopsAtTheLevelEnd) {
    game.NewGame();
    game.hero->x = 150;
    game.Tick();
    EXPECT_EQ(game.hero->x, 136);
    // A step far too large is cut to 200 * 16 - 288 = 2912.
    game.Scroll(100000);
    EXPECT_EQ(game.scrollX, 200 * 16 - 288);
    EXPECT_EQ(game.nextColumn, 200);
}

TEST_F(Game, LevelEndsAtTheRightEdgeAndTheLastEndsTheGame) {
    game.NewGame();
    game.hero->form = FORM_BIG;
    game.hero->height = 32;
    game.Scroll(100000);
    // Placed after the scroll, with the 16-pixel-wide hero's right side exactly on the screen edge
    // at 288.
    game.hero->x = 288 - 16;
    game.hero->y = 100;
    game.hero->vx = 0;
    game.Tick();
    EXPECT_EQ(game.levelIndex, 1);
    EXPECT_EQ(game.level, &game.pack->maps[1]);
    EXPECT_EQ(game.scrollX, 0);
    EXPECT_EQ(game.hero->form, FORM_BIG);  // form carries over
    EXPECT_EQ(game.hero->x, 64);

    game.Scroll(100000);
    EXPECT_EQ(game.scrollX, 412 * 16 - 288);
    soundLog.clear();
    game.hero->x = 288 - 16;
    game.hero->y = 100;
    game.Tick();
    EXPECT_EQ(game.hero, nullptr);
    EXPECT_TRUE(game.objects.empty());
    EXPECT_EQ(soundLog.back(), Music(MUSIC_NONE));
}

// NewGame is not called, so each command runs with no hero.
TEST_F(Game, CommandsWithoutAGameDoNothing) {
    game.HeroMove(4, true);
    game.HeroJump();
    game.HeroFire();
    EXPECT_TRUE(game.objects.empty());
    EXPECT_TRUE(soundLog.empty());
}

}  // namespace
