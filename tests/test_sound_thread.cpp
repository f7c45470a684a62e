// The game thread starts and stops sounds while another thread mixes, as the audio thread does.
// Built a second time with ThreadSanitizer (test_sound_tsan), which reports any access to the
// channel list outside the lock.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "sound/sound.h"
#include "sound/sound_headless.h"
#include "sound/soundman.h"

namespace {

TEST(SoundThreads, GameStartsAndStopsSoundsWhileAnotherThreadMixes) {
    // Music one step above silence and effects two, so every mixed sample must be a whole
    // number of such steps (or cut off at the top), with at most one music channel at a time.
    const std::vector<uint8_t> music(1500, 0x88);
    const std::vector<uint8_t> effect(300, 0x90);
    musicTable[0] = {music.data(), int32_t(music.size())};
    musicTable[1] = {music.data(), 700};
    for (SOUNDENTRY& entry : effectTable)
        entry = {effect.data(), int32_t(effect.size())};

    CSound sound;
    CSoundMan soundMan;
    ASSERT_TRUE(sound.Open());
    soundMan.SetSound(&sound);

    std::atomic<bool> gameDone{false};
    std::atomic<int> blocksMixed{0};
    std::vector<uint8_t> out;
    std::thread audio([&] {
        int64_t clock = 0;
        // A few blocks after the game is done too, so the last sounds are heard.
        for (int after = 0; after < 4; after += gameDone) {
            clock += SOUND_BLOCK_SIZE;
            HeadlessSoundAdvance(clock, &out);
            ++blocksMixed;
        }
    });
    while (blocksMixed == 0)
        std::this_thread::yield();
    for (int i = 0; i < 20000; ++i) {
        switch (i % 5) {
            case 0: soundMan.PlayMusic(1 + i / 5 % 2); break;
            case 1: soundMan.PlayEffect(i % EFFECT_COUNT); break;
            case 2: soundMan.PlayMusic(i % 3 == 0 ? MUSIC_NONE : MUSIC_LEVEL); break;
            case 3: sound.Stop(sound.Play(effect.data(), int(effect.size()), false)); break;
            default: soundMan.PlayEffect(SOUND_COIN); break;
        }
        if (i % 500 == 0) std::this_thread::yield();
    }
    gameDone = true;
    audio.join();

    int loops = 0;
    for (const SOUNDCHANNEL& channel : sound.channels)
        loops += channel.loop;
    EXPECT_LE(loops, 1);
    ASSERT_FALSE(out.empty());
    bool heardSomething = false;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] != 0xFF) {
            ASSERT_EQ((out[i] - 0x80) % 8, 0) << "sample " << i;
        }
        ASSERT_GE(out[i], 0x80) << "sample " << i;
        heardSomething |= out[i] != 0x80;
    }
    EXPECT_TRUE(heardSomething);

    sound.Close();
    EXPECT_TRUE(sound.channels.empty());
    for (SOUNDENTRY& entry : musicTable)
        entry = {nullptr, 0};
    for (SOUNDENTRY& entry : effectTable)
        entry = {nullptr, 0};
}

}  // namespace
