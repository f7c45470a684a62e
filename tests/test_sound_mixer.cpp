// The mixer and the catalogue on the headless device: what each block sounds like after the
// game has started, stopped and switched sounds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sound/sound.h"
#include "sound/sound_headless.h"
#include "sound/soundman.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Distinct, quiet samples: every position of every fixture differs from its neighbours, so a
// block that starts at the wrong offset does not match by accident.
Bytes Pattern(int length, int seed) {
    Bytes samples(length);
    for (int i = 0; i < length; ++i) samples[i] = static_cast<uint8_t>(0x80 - 30 + (i * seed + 7) % 61);
    return samples;
}

Bytes Slice(const Bytes& samples, int from, int count) {
    return Bytes(samples.begin() + from, samples.begin() + from + count);
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Silence(int count = SOUND_BLOCK_SIZE) { return Bytes(count, 0x80); }

// Pads the start of a block with silence up to a whole block.
Bytes Block(const Bytes& start) { return Concat({start, Silence(SOUND_BLOCK_SIZE - int(start.size()))}); }

const Bytes music1 = Pattern(3000, 7);
const Bytes music2 = Pattern(2000, 13);
const Bytes effect745 = Pattern(745, 3);
const Bytes loop600 = Pattern(600, 11);

class SoundTest : public testing::Test {
protected:
    CSound sound;
    CSoundMan soundMan;

    void SetUp() override {
        musicTable[0] = {music1.data(), int32_t(music1.size())};
        musicTable[1] = {music2.data(), int32_t(music2.size())};
        for (SOUNDENTRY& entry : effectTable) entry = {effect745.data(), int32_t(effect745.size())};
        ASSERT_TRUE(sound.Open());
        soundMan.SetSound(&sound);
    }
    void TearDown() override {
        sound.Close();
        for (SOUNDENTRY& entry : musicTable) entry = {nullptr, 0};
        for (SOUNDENTRY& entry : effectTable) entry = {nullptr, 0};
    }

    Bytes MixBlock() {
        Bytes block(SOUND_BLOCK_SIZE, 0x5A);  // not silence, so unwritten bytes show
        sound.Mix(block.data(), SOUND_BLOCK_SIZE);
        return block;
    }
    // Plays raw bytes; the fixture keeps them alive for the test.
    SOUNDCHANNEL* Play(Bytes samples, bool loop = false) {
        kept.push_back(std::move(samples));
        return sound.Play(kept.back().data(), int(kept.back().size()), loop);
    }

private:
    std::vector<Bytes> kept;
};

// One step of a case: do something on the game side, then mix a block and compare it.
struct MIXSTEP {
    std::function<void(SoundTest&, CSound&, CSoundMan&)> act;
    Bytes expected;
};

struct MIXCASE {
    const char* name;
    std::vector<MIXSTEP> steps;
    size_t channelsLeft;
};

class MixTable : public SoundTest, public testing::WithParamInterface<MIXCASE> {
public:
    SOUNDCHANNEL* Start(Bytes samples, bool loop = false) { return Play(std::move(samples), loop); }
};

const auto nothing = [](SoundTest&, CSound&, CSoundMan&) {};

std::vector<MIXCASE> MixCases() {
    using F = std::function<void(SoundTest&, CSound&, CSoundMan&)>;
    auto start = [](std::vector<Bytes> channels, bool loop = false) -> F {
        return [channels, loop](SoundTest& t, CSound&, CSoundMan&) {
            for (const Bytes& c : channels) static_cast<MixTable&>(t).Start(c, loop);
        };
    };
    auto music = [](int id) -> F {
        return [id](SoundTest&, CSound&, CSoundMan& m) { m.PlayMusic(id); };
    };
    auto effect = [](int id) -> F {
        return [id](SoundTest&, CSound&, CSoundMan& m) { m.PlayEffect(id); };
    };
    Bytes doubled(effect745.size());
    for (size_t i = 0; i < doubled.size(); ++i) doubled[i] = uint8_t(2 * effect745[i] - 0x80);

    return {
        {"OneChannelPassesThrough", {{start({{0x00, 0x80, 0xFF}}), Block({0x00, 0x80, 0xFF})}}, 0},
        {"SumsClampAtBothEnds",
         {{start({{0xFF, 0x00, 0xC0}, {0xFF, 0x00, 0x40}}), Block({0xFF, 0x00, 0x80})}},
         0},
        {"SumsJustInsideTheRange",
         {{start({{0xC0, 0x40, 0xC0, 0x40}, {0xBE, 0x41, 0xBF, 0x40}}),
           Block({0xFE, 0x01, 0xFF, 0x00})}},
         0},
        {"ShortEffectFillsPartOfABlockThenEnds",
         {{start({effect745}), Block(effect745)}, {nothing, Silence()}},
         0},
        {"LoopWrapsInsideABlockAndGoesOn",
         {{start({loop600}, true), Concat({loop600, Slice(loop600, 0, 424)})},
          {nothing, Concat({Slice(loop600, 424, 176), loop600, Slice(loop600, 0, 248)})}},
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
          {[](SoundTest&, CSound&, CSoundMan& m) {
               m.PlayMusic(0);
               m.PlayEffect(SOUND_JUMP);
               m.PlayMusic(0);
           },
           Block(effect745)}},
         0},
        {"SameEffectTwicePlaysTwiceSummed",
         {{[](SoundTest&, CSound&, CSoundMan& m) {
               m.PlayEffect(SOUND_COIN);
               m.PlayEffect(SOUND_COIN);
           },
           Block(doubled)}},
         0},
        {"EffectIdsOutOfRangeDoNothing",
         {{effect(EFFECT_COUNT), Silence()}, {effect(-1), Silence()}},
         0},
        {"MusicIdsOutOfRangeDoNothing",
         {{music(MUSIC_COUNT + 1), Silence()}, {music(-1), Silence()}},
         0},
        {"EffectOverMusic",
         {{[](SoundTest&, CSound&, CSoundMan& m) {
               m.PlayMusic(MUSIC_STAR);
               m.PlayEffect(SOUND_BULLET);
           },
           [] {
               Bytes mixed = Slice(music2, 0, 1024);
               for (size_t i = 0; i < effect745.size(); ++i) mixed[i] += effect745[i] - 0x80;
               return mixed;
           }()}},
         1},
        {"EmptyLoopingChannelSitsOut",
         {{[](SoundTest& t, CSound&, CSoundMan& m) {
               musicTable[0] = {nullptr, 0};
               m.PlayMusic(MUSIC_LEVEL);
               static_cast<MixTable&>(t).Start(effect745);
           },
           Block(effect745)},
          {nothing, Silence()}},
         1},
        {"EmptyEffectEndsWithoutSound",
         {{[](SoundTest&, CSound&, CSoundMan& m) {
               effectTable[SOUND_DEATH] = {nullptr, 0};
               m.PlayEffect(SOUND_DEATH);
           },
           Silence()}},
         0},
    };
}

TEST_P(MixTable, Blocks) {
    const MIXCASE& c = GetParam();
    for (size_t i = 0; i < c.steps.size(); ++i) {
        c.steps[i].act(*this, sound, soundMan);
        ASSERT_EQ(MixBlock(), c.steps[i].expected) << "block " << i;
    }
    EXPECT_EQ(sound.channels.size(), c.channelsLeft);
}

INSTANTIATE_TEST_SUITE_P(Mixer, MixTable, testing::ValuesIn(MixCases()),
                         [](const testing::TestParamInfo<MIXCASE>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SoundTest, EmptyLoopingMusicCanStillBeStopped) {
    musicTable[1] = {nullptr, 0};
    soundMan.PlayMusic(MUSIC_STAR);
    ASSERT_NE(soundMan.music, nullptr);
    MixBlock();
    ASSERT_EQ(sound.channels.size(), 1u);
    soundMan.PlayMusic(MUSIC_LEVEL);
    ASSERT_EQ(sound.channels.size(), 1u);
    EXPECT_EQ(sound.channels.front().samples, music1);
}

TEST_F(SoundTest, StopIgnoresHandlesNoLongerPlaying) {
    SOUNDCHANNEL* ended = Play(effect745);
    SOUNDCHANNEL* looping = Play(loop600, true);
    MixBlock();  // the effect ends here
    sound.Stop(ended);
    sound.Stop(nullptr);
    ASSERT_EQ(sound.channels.size(), 1u);
    EXPECT_EQ(&sound.channels.front(), looping);
    sound.Stop(looping);
    EXPECT_TRUE(sound.channels.empty());
}

TEST_F(SoundTest, ChannelOwnsACopyOfItsSamples) {
    Bytes samples = {0x90, 0x70};
    sound.Play(samples.data(), int(samples.size()), false);
    samples = {0x00, 0x00};
    EXPECT_EQ(MixBlock(), Block({0x90, 0x70}));
}

TEST_F(SoundTest, ClosedDeviceStartsNothing) {
    soundMan.PlayMusic(MUSIC_LEVEL);
    sound.Close();
    EXPECT_TRUE(sound.channels.empty());
    EXPECT_EQ(sound.Play(effect745.data(), int(effect745.size()), false), nullptr);
    soundMan.PlayMusic(MUSIC_STAR);
    EXPECT_EQ(soundMan.music, nullptr);
    soundMan.PlayEffect(SOUND_COIN);
    EXPECT_TRUE(sound.channels.empty());
}

// The headless stream keeps two blocks in flight, so a sound is heard one to two blocks after
// the game started it, and the stream opens with two blocks of silence.
struct DELAYCASE {
    int64_t startedAt;
    int64_t heardAt;
};

class HeadlessDelay : public SoundTest, public testing::WithParamInterface<DELAYCASE> {};

TEST_P(HeadlessDelay, SoundIsHeardOneToTwoBlocksLater) {
    const DELAYCASE c = GetParam();
    Bytes out;
    HeadlessSoundAdvance(c.startedAt, &out);
    soundMan.PlayEffect(SOUND_KILL_DEMON);
    HeadlessSoundAdvance(c.startedAt + 4 * SOUND_BLOCK_SIZE, &out);

    ASSERT_EQ(out.size() % SOUND_BLOCK_SIZE, 0u);
    ASSERT_EQ(int64_t(out.size()), (c.startedAt + 4 * SOUND_BLOCK_SIZE) / SOUND_BLOCK_SIZE * SOUND_BLOCK_SIZE);
    ASSERT_GE(int64_t(out.size()), c.heardAt + int64_t(effect745.size()));
    EXPECT_EQ(Bytes(out.begin(), out.begin() + c.heardAt), Silence(int(c.heardAt)));
    EXPECT_EQ(Slice(out, int(c.heardAt), int(effect745.size())), effect745);
    EXPECT_GE(c.heardAt - c.startedAt, SOUND_BLOCK_SIZE);
    EXPECT_LE(c.heardAt - c.startedAt, 2 * SOUND_BLOCK_SIZE);
}

INSTANTIATE_TEST_SUITE_P(Stream, HeadlessDelay,
                         testing::Values(DELAYCASE{0, 2048},     // at open: after the silence
                                         DELAYCASE{1023, 2048},  // just before a refill
                                         DELAYCASE{1024, 3072},  // just after a refill
                                         DELAYCASE{1025, 3072},
                                         DELAYCASE{20 * 11025 / 20, 12288}),  // end of tick 20
                         [](const testing::TestParamInfo<DELAYCASE>& info) {
                             return "StartedAt" + std::to_string(info.param.startedAt);
                         });

TEST_F(SoundTest, HeadlessStreamFollowsTheTickClock) {
    // Ticks end at N * 11025 / 20 samples; a block is played each time the clock passes 1024.
    Bytes out;
    soundMan.PlayMusic(MUSIC_LEVEL);
    for (int64_t tick = 1; tick <= 40; ++tick) HeadlessSoundAdvance(tick * 11025 / 20, &out);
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
