// The mixer and the catalogue on the headless device: what each block sounds like after the
// game has started, stopped and switched sounds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sound/device.h"
#include "sound/sound.h"
#include "sound/sound_headless.h"
#include "sound/soundman.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Distinct, quiet samples: every position of every fixture differs from its neighbours, so a
// block that starts at the wrong offset does not match by accident.
Bytes Pattern(int length, int seed) {
    Bytes samples(length);
    for (int i = 0; i < length; ++i)
        samples[i] = static_cast<uint8_t>(0x80 - 30 + (i * seed + 7) % 61);
    return samples;
}

Bytes Slice(const Bytes& samples, int from, int count) {
    return Bytes(samples.begin() + from, samples.begin() + from + count);
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Silence(int count = SOUND_BLOCK_SIZE) {
    return Bytes(count, 0x80);
}

// Pads the start of a block with silence up to a whole block.
Bytes Block(const Bytes& start) {
    return Concat({start, Silence(SOUND_BLOCK_SIZE - int(start.size()))});
}

const Bytes music1 = Pattern(3000, 7);
const Bytes music2 = Pattern(2000, 13);
const Bytes effect745 = Pattern(745, 3);
const Bytes loop600 = Pattern(600, 11);

class SoundTest : public testing::Test {
public:
    CSound sound;
    CSoundMan soundMan;
    SOUNDCHANNEL* handles[2] = {};  // kept by a case from one step to the next

    void SetUp() override {
        musicTable[0] = {music1.data(), int32_t(music1.size())};
        musicTable[1] = {music2.data(), int32_t(music2.size())};
        for (SOUNDENTRY& entry : effectTable)
            entry = {effect745.data(), int32_t(effect745.size())};
        ASSERT_TRUE(sound.Open());
        soundMan.SetSound(&sound);
    }
    void TearDown() override {
        sound.Close();
        for (SOUNDENTRY& entry : musicTable)
            entry = {nullptr, 0};
        for (SOUNDENTRY& entry : effectTable)
            entry = {nullptr, 0};
    }

    Bytes MixBlock() {
        Bytes block(SOUND_BLOCK_SIZE, 0x5A);  // not silence, so unwritten bytes show
        sound.Mix(block.data(), SOUND_BLOCK_SIZE);
        return block;
    }
    SOUNDCHANNEL* Start(const Bytes& samples, bool loop = false) {
        return sound.Play(samples.data(), int(samples.size()), loop);
    }
};

// One step of a case: do something on the game side, then mix a block and compare it.
using ACTION = std::function<void(SoundTest&)>;
struct MIXSTEP {
    ACTION act;
    Bytes expected;
};

struct MIXCASE {
    const char* name;
    std::vector<MIXSTEP> steps;
    size_t channelsLeft;
};

std::vector<MIXCASE> MixCases() {
    const ACTION nothing = [](SoundTest&) {};
    auto start = [](std::vector<Bytes> channels, bool loop = false) -> ACTION {
        return [channels, loop](SoundTest& t) {
            for (const Bytes& c : channels)
                t.Start(c, loop);
        };
    };
    auto music = [](int id) -> ACTION { return [id](SoundTest& t) { t.soundMan.PlayMusic(id); }; };
    auto effect = [](int id) -> ACTION {
        return [id](SoundTest& t) { t.soundMan.PlayEffect(id); };
    };
    Bytes doubled(effect745.size());
    for (size_t i = 0; i < doubled.size(); ++i)
        doubled[i] = uint8_t(2 * effect745[i] - 0x80);
    Bytes overMusic = Slice(music2, 0, 1024);
    for (size_t i = 0; i < effect745.size(); ++i)
        overMusic[i] += effect745[i] - 0x80;
    Bytes loopUnderEffect = Concat({loop600, Slice(loop600, 0, 424)});
    for (size_t i = 0; i < effect745.size(); ++i)
        loopUnderEffect[i] += effect745[i] - 0x80;

    return {
        {"OneChannelPassesThrough", {{start({{0x00, 0x80, 0xFF}}), Block({0x00, 0x80, 0xFF})}}, 0},
        {"SumsClampAtBothEnds",
         {{start({{0xFF, 0x00, 0xC0}, {0xFF, 0x00, 0x40}}), Block({0xFF, 0x00, 0x80})}},
         0},
        {"SumsJustInsideTheRange",
         {{start({{0xC0, 0x40, 0xC0, 0x40}, {0xBE, 0x41, 0xBF, 0x40}}),
           Block({0xFE, 0x01, 0xFF, 0x00})}},
         0},
        {"ChannelOwnsACopyOfItsSamples",
         {{[](SoundTest& t) {
               Bytes samples = {0x90, 0x70};
               t.Start(samples);
               samples.assign({0x00, 0x00});
           },
           Block({0x90, 0x70})}},
         0},
        {"ShortEffectFillsPartOfABlockThenEnds",
         {{start({effect745}), Block(effect745)}, {nothing, Silence()}},
         0},
        {"LoopWrapsInsideABlockAndGoesOn",
         {{start({loop600}, true), Concat({loop600, Slice(loop600, 0, 424)})},
          {nothing, Concat({Slice(loop600, 424, 176), loop600, Slice(loop600, 0, 248)})}},
         1},
        {"StopIgnoresHandlesNoLongerPlaying",
         {{[](SoundTest& t) {
               t.handles[0] = t.Start(effect745);
               t.handles[1] = t.Start(loop600, true);
           },
           loopUnderEffect},
          {[](SoundTest& t) {
               t.sound.Stop(t.handles[0]);  // ended in the last mix
               t.sound.Stop(nullptr);
           },
           Concat({Slice(loop600, 424, 176), loop600, Slice(loop600, 0, 248)})},
          {[](SoundTest& t) { t.sound.Stop(t.handles[1]); }, Silence()}},
         0},
        {"SameEffectTwicePlaysTwiceSummed",
         {{[](SoundTest& t) {
               t.soundMan.PlayEffect(SOUND_COIN);
               t.soundMan.PlayEffect(SOUND_COIN);
           },
           Block(doubled)}},
         0},
        {"EffectOverMusic",
         {{[](SoundTest& t) {
               t.soundMan.PlayMusic(MUSIC_STAR);
               t.soundMan.PlayEffect(SOUND_BULLET);
           },
           overMusic}},
         1},
        {"MusicSwitchesRestartFromTheBeginning",
         {{music(1), Slice(music1, 0, 1024)},
          {music(2), Slice(music2, 0, 1024)},
          {music(1), Slice(music1, 0, 1024)}},
         1},
        {"SameMusicAgainRestartsIt",
         {{music(1), Slice(music1, 0, 1024)}, {music(1), Slice(music1, 0, 1024)}},
         1},
        {"MusicZeroWithoutMusicDoesNothing", {{music(0), Silence()}}, 0},
        // The second stop must not hit the effect, which may reuse the old music channel's node.
        {"MusicZeroTwiceStopsOnce",
         {{music(1), Slice(music1, 0, 1024)},
          {[](SoundTest& t) {
               t.soundMan.PlayMusic(0);
               t.soundMan.PlayEffect(SOUND_JUMP);
               t.soundMan.PlayMusic(0);
           },
           Block(effect745)}},
         0},
        {"EffectIdsOutOfRangeDoNothing",
         {{effect(EFFECT_COUNT), Silence()}, {effect(-1), Silence()}},
         0},
        {"MusicIdsOutOfRangeDoNothing",
         {{music(MUSIC_COUNT + 1), Silence()}, {music(-1), Silence()}},
         0},
        {"EmptyLoopingChannelSitsOut",
         {{[](SoundTest& t) {
               musicTable[0] = {nullptr, 0};
               t.soundMan.PlayMusic(MUSIC_LEVEL);
               t.Start(effect745);
           },
           Block(effect745)},
          {nothing, Silence()}},
         1},
        // Switching away from a missing track stops its empty channel like any other.
        {"EmptyLoopingMusicIsStillStopped",
         {{[](SoundTest& t) {
               musicTable[1] = {nullptr, 0};
               t.soundMan.PlayMusic(MUSIC_STAR);
           },
           Silence()},
          {music(MUSIC_LEVEL), Slice(music1, 0, 1024)}},
         1},
        {"EmptyEffectEndsWithoutSound",
         {{[](SoundTest& t) {
               effectTable[SOUND_DEATH] = {nullptr, 0};
               t.soundMan.PlayEffect(SOUND_DEATH);
           },
           Silence()}},
         0},
        {"ClosedDeviceStartsNothing",
         {{music(MUSIC_LEVEL), Slice(music1, 0, 1024)},
          {[](SoundTest& t) {
               t.sound.Close();
               EXPECT_TRUE(t.sound.channels.empty());
               EXPECT_EQ(t.Start(effect745), nullptr);
               t.soundMan.PlayMusic(MUSIC_STAR);
               EXPECT_EQ(t.soundMan.music, nullptr);
               t.soundMan.PlayEffect(SOUND_COIN);
           },
           Silence()}},
         0},
    };
}

class MixTable : public SoundTest, public testing::WithParamInterface<MIXCASE> {};

TEST_P(MixTable, Blocks) {
    const MIXCASE& c = GetParam();
    for (size_t i = 0; i < c.steps.size(); ++i) {
        c.steps[i].act(*this);
        ASSERT_EQ(MixBlock(), c.steps[i].expected) << "block " << i;
    }
    EXPECT_EQ(sound.channels.size(), c.channelsLeft);
}

INSTANTIATE_TEST_SUITE_P(Mixer, MixTable, testing::ValuesIn(MixCases()),
                         [](const testing::TestParamInfo<MIXCASE>& info) {
                             return std::string(info.param.name);
                         });

// The headless stream keeps two blocks in flight, so a sound is heard one to two blocks after
// the game started it, and the stream opens with two blocks of silence; at low latency the
// blocks are a quarter as long.
struct DELAYCASE {
    bool low;
    int64_t startedAt;
    int64_t heardAt;
};

class HeadlessDelay : public SoundTest, public testing::WithParamInterface<DELAYCASE> {};

TEST_P(HeadlessDelay, SoundIsHeardOneToTwoBlocksLater) {
    const DELAYCASE c = GetParam();
    const int block = c.low ? SOUND_BLOCK_SIZE_LOW : SOUND_BLOCK_SIZE;
    sound.Close();
    SoundSetLowLatency(c.low);
    ASSERT_TRUE(sound.Open());
    SoundSetLowLatency(false);  // only the next Open would play it
    Bytes out;
    HeadlessSoundAdvance(c.startedAt, &out);
    soundMan.PlayEffect(SOUND_KILL_DEMON);
    HeadlessSoundAdvance(c.startedAt + 4 * SOUND_BLOCK_SIZE, &out);

    ASSERT_EQ(out.size() % block, 0u);
    ASSERT_EQ(int64_t(out.size()), (c.startedAt + 4 * SOUND_BLOCK_SIZE) / block * block);
    ASSERT_GE(int64_t(out.size()), c.heardAt + int64_t(effect745.size()));
    EXPECT_EQ(Bytes(out.begin(), out.begin() + c.heardAt), Silence(int(c.heardAt)));
    EXPECT_EQ(Slice(out, int(c.heardAt), int(effect745.size())), effect745);
}

INSTANTIATE_TEST_SUITE_P(Stream, HeadlessDelay,
                         testing::Values(DELAYCASE{false, 0, 2048},  // at open: after the silence
                                         DELAYCASE{false, 1023, 2048},  // just before a refill
                                         DELAYCASE{false, 1024, 3072},  // just after a refill
                                         DELAYCASE{false, 1025, 3072},
                                         DELAYCASE{false, 20 * 11025 / 20, 12288},  // tick 20
                                         DELAYCASE{true, 0, 512}, DELAYCASE{true, 255, 512},
                                         DELAYCASE{true, 256, 768}, DELAYCASE{true, 1023, 1280},
                                         DELAYCASE{true, 20 * 11025 / 20, 11520}),
                         [](const testing::TestParamInfo<DELAYCASE>& info) {
                             return std::string(info.param.low ? "Low" : "Normal") + "StartedAt" +
                                    std::to_string(info.param.startedAt);
                         });

// A device may ask for more than one block at a time (SDL's may): the accumulator grows to fit,
// every sample is mixed, and a normal block after it still comes out right.
TEST_F(SoundTest, MixesABlockLargerThanTheUsualOne) {
    constexpr int BIG = 3 * SOUND_BLOCK_SIZE - 72;  // 3000: five whole loops
    Start(loop600, true);
    Start(effect745);
    Bytes expected;
    while (int(expected.size()) < BIG)
        expected.insert(expected.end(), loop600.begin(), loop600.end());
    for (size_t i = 0; i < effect745.size(); ++i)
        expected[i] += effect745[i] - 0x80;

    Bytes big(BIG + 16, 0x5A);
    sound.Mix(big.data(), BIG);
    EXPECT_EQ(Slice(big, 0, BIG), expected);
    EXPECT_EQ(Slice(big, BIG, 16), Bytes(16, 0x5A)) << "wrote past the block";
    EXPECT_EQ(MixBlock(), Concat({loop600, Slice(loop600, 0, SOUND_BLOCK_SIZE - 600)}));
    EXPECT_EQ(sound.channels.size(), 1u);
}

TEST_F(SoundTest, HeadlessStreamFollowsTheTickClock) {
    // Ticks end at N * 11025 / 20 samples; a block is played each time the clock passes 1024.
    Bytes out;
    soundMan.PlayMusic(MUSIC_LEVEL);
    for (int64_t tick = 1; tick <= 40; ++tick)
        HeadlessSoundAdvance(tick * 11025 / 20, &out);
    ASSERT_EQ(out.size(), size_t(40 * 11025 / 20 / 1024 * 1024));
    EXPECT_EQ(Slice(out, 0, 2048), Silence(2048));
    EXPECT_EQ(Slice(out, 2048, int(music1.size())), music1);
    EXPECT_EQ(out[2048 + music1.size()], music1[0]);  // looped
}

TEST_F(SoundTest, HeadlessClockDoesNothingWhileClosed) {
    sound.Close();
    Bytes out;
    HeadlessSoundAdvance(10 * SOUND_BLOCK_SIZE, &out);
    EXPECT_TRUE(out.empty());
    ASSERT_TRUE(sound.Open());
    HeadlessSoundAdvance(SOUND_BLOCK_SIZE, &out);  // the clock starts again at Open
    EXPECT_EQ(out, Silence());
}

}  // namespace
