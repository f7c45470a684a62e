// Crowds: the collision grid must meet the same objects in the same order as
// a scan of every object, so a crowd plays exactly alike on both.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "objects/object.h"
#include "sound/soundman.h"
#include "tests/support/recording_sound.h"
#include "tools/crowd.h"
#include "world/checksum.h"
#include "world/game.h"

namespace {

struct CROWD {
    const char* name;
    int walkers;
    int shells;
    int ticks;
};

struct PLAYED {
    std::vector<uint64_t> checksums;  // after every tick
    int enemiesAtStart = 0;
    int enemiesAtEnd = 0;
    bool gridInStep = true;
};

int Enemies(const CGame& game) {
    int n = 0;
    for (const CObject* o : game.InOrder())
        n += o->kind == KIND_ENEMY && o->state == STATE_ALIVE;
    return n;
}

// The hero runs right and jumps now and then, so the view scrolls and the
// crowd is stomped as well as struck by the shells.
PLAYED Play(const CROWD& c, bool fullScan) {
    PLAYED p;
    CSoundMan soundMan;  // records, plays nothing
    soundLog.clear();
    // The animation phase is the world's only global: each play starts it afresh.
    blinkPhase = blinkCounter = blinkStep = 0;
    CGame game;
    game.SetSoundMan(&soundMan);
    game.fullScan = fullScan;
    StartCrowd(game, c.walkers, c.shells);
    p.enemiesAtStart = Enemies(game);
    for (int t = 0; t < c.ticks; ++t) {
        game.HeroMove(DIR_RIGHT, t % 80 < 40);
        if (t % 23 == 0) game.HeroJump();
        game.Tick();
        p.checksums.push_back(StateChecksum(game));
        p.gridInStep = p.gridInStep && game.GridInStep();
    }
    p.enemiesAtEnd = Enemies(game);
    return p;
}

class Crowd : public ::testing::TestWithParam<CROWD> {};

TEST_P(Crowd, PlaysAlikeOnTheGridAndOnAFullScan) {
    const CROWD& c = GetParam();
    const PLAYED grid = Play(c, false);
    const PLAYED full = Play(c, true);
    EXPECT_TRUE(grid.gridInStep);
    ASSERT_EQ(grid.checksums.size(), full.checksums.size());
    for (size_t t = 0; t < grid.checksums.size(); ++t)
        ASSERT_EQ(grid.checksums[t], full.checksums[t]) << "first differs after tick " << t + 1;
    // The crowd was really struck: enemies were knocked out on the way.
    EXPECT_GE(grid.enemiesAtStart, c.walkers);
    EXPECT_LT(grid.enemiesAtEnd, grid.enemiesAtStart);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Crowd,
                         ::testing::Values(CROWD{"Few", 20, 2, 600}, CROWD{"Hundred", 100, 4, 600},
                                           CROWD{"FourHundred", 400, 6, 400}),
                         [](const ::testing::TestParamInfo<CROWD>& i) { return i.param.name; });

}  // namespace
