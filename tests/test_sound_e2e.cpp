// What a player hears, end to end: the game driven through the controller
// as the replay tool drives it, the mix taken from the headless device.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/keys.h"
#include "objects/bimlo.h"
#include "sound/sound.h"
#include "sound/soundman.h"
#include "tools/headless_shell.h"

namespace {

// At both latencies: the parameter is whether the device plays the low-latency blocks.
class HeardSound : public ::testing::TestWithParam<bool> {
protected:
    CHeadlessShell shell{true, GetParam()};
    const int block = GetParam() ? SOUND_BLOCK_SIZE_LOW : SOUND_BLOCK_SIZE;
    std::vector<uint8_t> out;

    void SetUp() override {
        ASSERT_NE(shell.graph.GetLines()[0], nullptr);
        ASSERT_TRUE(shell.soundOpen);
        for (int i = 0; i < EFFECT_COUNT; ++i)
            ASSERT_NE(effectTable[i].data, nullptr) << i;
        for (int i = 0; i < MUSIC_COUNT; ++i)
            ASSERT_NE(musicTable[i].data, nullptr) << i;
    }
    int64_t Now() const { return shell.Now(); }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i)
            shell.Tick(true, &out);
    }
};

uint8_t Sum(int a, int b) {
    return static_cast<uint8_t>(std::clamp(a + b - 256, -128, 127) + 128);
}

TEST_P(HeardSound, LevelMusicAtEnterAndTheJumpOneToTwoBlocksAfterW) {
    const SOUNDENTRY music = musicTable[MUSIC_LEVEL - 1];
    const SOUNDENTRY jump = effectTable[SOUND_JUMP];

    shell.control.OnKeys(KEY_START);
    shell.control.OnKeys(0);
    Ticks(25);  // the hero drops in and lands
    ASSERT_NE(shell.game.hero, nullptr);
    ASSERT_TRUE(shell.game.hero->onGround);
    const int64_t pressed = Now();
    shell.control.OnKeys(KEY_JUMP);
    Ticks(40);
    ASSERT_GT(out.size(), static_cast<size_t>(pressed + 2 * block + jump.size));

    // The stream starts with two blocks of silence; Enter came before the
    // first refill, so the music starts exactly after them.
    for (int i = 0; i < 2 * block; ++i)
        ASSERT_EQ(out[i], 0x80) << i;
    // The jump is mixed at the first refill after the key and heard one
    // block after that.
    const int64_t mixedAt = (pressed / block + 1) * block;
    const int64_t heard = mixedAt + block;

    for (int64_t i = 2 * block; i < heard; ++i)
        ASSERT_EQ(out[i], music.data[i - 2 * block]) << "sample " << i;
    for (int64_t i = 0; i < jump.size; ++i) {
        const int64_t at = heard + i;
        ASSERT_EQ(out[at], Sum(music.data[at - 2 * block], jump.data[i])) << "sample " << at;
    }
    const int64_t after = heard + jump.size;
    EXPECT_EQ(out[after], music.data[after - 2 * block]);
}

TEST_P(HeardSound, SilentUntilAGameStarts) {
    Ticks(60);
    ASSERT_GT(out.size(), 20000u);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint8_t s) { return s == 0x80; }));
}

INSTANTIATE_TEST_SUITE_P(Latency, HeardSound, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Low" : "Normal");
                         });

}  // namespace
