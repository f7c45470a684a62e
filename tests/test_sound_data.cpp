// The thirteen built-in sounds: found by name with their lengths, loud enough but with room
// for the mix, and still exactly what the synthesizer makes.
#include <gtest/gtest.h>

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

struct SOUNDFILE {
    const char* name;
    int32_t length;
    bool music;
};

const SOUNDFILE soundFiles[] = {
    {"BackMusic1", 677300, true}, {"BackMusic2", 32345, true}, {"AttackDemon", 2934, false},
    {"AttackBimlo", 9778, false}, {"Block", 2044, false},      {"Bullet", 745, false},
    {"Coin", 8277, false},        {"Death", 23815, false},     {"EatFlower", 11635, false},
    {"FlowerRise", 4974, false},  {"Jump", 6849, false},       {"KillDemon", 1491, false},
    {"BrickBroken", 5759, false},
};

TEST(SoundData, TableMatchesTheCatalogueOrder) {
    ASSERT_EQ(std::size(soundFiles), size_t(MUSIC_COUNT + EFFECT_COUNT));
    for (size_t i = 0; i < std::size(soundFiles); ++i) {
        EXPECT_STREQ(soundNames[i], soundFiles[i].name);
    }
}

TEST(SoundData, EverySoundIsBuiltInWithItsLength) {
    for (const SOUNDFILE& file : soundFiles) {
        const uint8_t* data = nullptr;
        int32_t size = -1;
        ASSERT_TRUE(FindSound(file.name, &data, &size)) << file.name;
        EXPECT_NE(data, nullptr) << file.name;
        EXPECT_EQ(size, file.length) << file.name;
    }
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
    for (const SOUNDFILE& file : soundFiles) {
        const uint8_t* data;
        int32_t size;
        ASSERT_TRUE(FindSound(file.name, &data, &size));
        const int limit = file.music ? 40 : 48;
        int peak = 0;
        for (int32_t i = 0; i < size; ++i)
            peak = std::max(peak, std::abs(data[i] - 0x80));
        EXPECT_LE(peak, limit) << file.name;
        EXPECT_GE(peak, limit / 2) << file.name << " is barely audible";
        EXPECT_LE(std::abs(data[size - 1] - 0x80), 2) << file.name;
        if (file.music) {
            EXPECT_LE(std::abs(data[0] - 0x80), 2) << file.name;
        }
    }
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(SoundData, SynthesizerReproducesTheCommittedFiles) {
    const CTempDir temp("tavrona_synth");
    const std::string& dir = temp.Path();
    ASSERT_FALSE(dir.empty());
    const std::string command = std::string("'") + TAVRONA_SYNTH_PATH + "' '" + dir + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const SOUNDFILE& file : soundFiles) {
        const std::string made = dir + "/" + file.name + ".u8";
        const std::vector<uint8_t> generated = ReadFile(made);
        const std::vector<uint8_t> committed =
            ReadFile(std::string(TAVRONA_SOUND_DATA_DIR) + "/" + file.name + ".u8");
        EXPECT_EQ(int32_t(generated.size()), file.length) << file.name;
        EXPECT_TRUE(generated == committed) << file.name << " differs from the committed file";
    }
}

}  // namespace
