// The built-in sounds of the list: found by name as committed, loud enough but with room for
// the mix, and still exactly what the synthesizer makes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sound/resources.h"
#include "sound/soundman.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int SOUND_COUNT = MUSIC_COUNT + EFFECT_COUNT;

bool IsMusic(int i) {
    return i < MUSIC_COUNT;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string CommittedFile(int i) {
    return std::string(TAVRONA_SOUND_DATA_DIR) + "/" + soundNames[i] + ".u8";
}

// The bytes built into the program are the committed files, each as long as the list says,
// and the catalogue's tables are filled from them in the list's order.
TEST(SoundData, EverySoundIsBuiltInAsCommitted) {
    for (int i = 0; i < SOUND_COUNT; ++i) {
        SCOPED_TRACE(soundNames[i]);
        const uint8_t* data = nullptr;
        int32_t size = -1;
        ASSERT_TRUE(FindSound(soundNames[i], &data, &size));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(size, soundLengths[i]);
        EXPECT_TRUE(std::vector<uint8_t>(data, data + size) == ReadFile(CommittedFile(i)));
    }
    LoadBuiltInSounds();
    for (int i = 0; i < SOUND_COUNT; ++i) {
        const SOUNDENTRY& entry = IsMusic(i) ? musicTable[i] : effectTable[i - MUSIC_COUNT];
        const uint8_t* data;
        int32_t size;
        FindSound(soundNames[i], &data, &size);
        EXPECT_EQ(entry.data, data) << soundNames[i];
        EXPECT_EQ(entry.size, size) << soundNames[i];
    }
    for (SOUNDENTRY& entry : musicTable)
        entry = {nullptr, 0};
    for (SOUNDENTRY& entry : effectTable)
        entry = {nullptr, 0};
}

TEST(SoundData, UnknownNamesFindNothing) {
    for (const char* name : {"", "backmusic1", "BackMusic3", "BackMusic1.u8"}) {
        const uint8_t* data = reinterpret_cast<const uint8_t*>(name);
        int32_t size = 99;
        EXPECT_FALSE(FindSound(name, &data, &size)) << name;
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(size, 0);
    }
}

// The mixer sums at full level, so each sound leaves headroom for the others; and none may end
// away from the zero level, or it clicks when it stops (or, for music, where it loops).
TEST(SoundData, LevelsLeaveHeadroomAndEndsDoNotClick) {
    for (int s = 0; s < SOUND_COUNT; ++s) {
        SCOPED_TRACE(soundNames[s]);
        const uint8_t* data;
        int32_t size;
        ASSERT_TRUE(FindSound(soundNames[s], &data, &size));
        // Music low enough that effects clear it, and a whole game's mix stays off the rails.
        const int limit = IsMusic(s) ? 28 : 44;
        int peak = 0;
        for (int32_t i = 0; i < size; ++i)
            peak = std::max(peak, std::abs(data[i] - 0x80));
        EXPECT_LE(peak, limit);
        EXPECT_GE(peak, limit / 2) << "barely audible";
        EXPECT_EQ(data[0], 0x80);
        EXPECT_EQ(data[size - 1], 0x80);
    }
}

// A DC offset wastes headroom (the sum reaches one rail sooner than the other) and thumps when
// a sound starts over the music; a sample on a rail is already clipped before any mixing.
TEST(SoundData, NoDcOffsetAndNothingOnTheRails) {
    for (int s = 0; s < SOUND_COUNT; ++s) {
        SCOPED_TRACE(soundNames[s]);
        const uint8_t* data;
        int32_t size;
        ASSERT_TRUE(FindSound(soundNames[s], &data, &size));
        int64_t sum = 0;
        int onRails = 0;
        for (int32_t i = 0; i < size; ++i) {
            sum += data[i] - 0x80;
            onRails += data[i] == 0 || data[i] == 255;
        }
        EXPECT_LE(std::abs(double(sum) / size), 1.0) << "mean " << double(sum) / size;
        EXPECT_EQ(onRails, 0);
    }
}

TEST(SoundData, SynthesizerReproducesTheCommittedFiles) {
    const CTempDir temp("tavrona_synth");
    const std::string& dir = temp.Path();
    ASSERT_FALSE(dir.empty());
    const std::string command = std::string("'") + TAVRONA_SYNTH_PATH + "' '" + dir + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (int i = 0; i < SOUND_COUNT; ++i) {
        const std::vector<uint8_t> generated = ReadFile(dir + "/" + soundNames[i] + ".u8");
        EXPECT_EQ(int32_t(generated.size()), soundLengths[i]) << soundNames[i];
        EXPECT_TRUE(generated == ReadFile(CommittedFile(i)))
            << soundNames[i] << " differs from the committed file";
    }
}

}  // namespace
