// The wave output device and the software mixer. The device side (Open,
// Close, the completion callback, the locks) comes from the platform backend
// (sound_win32.cpp, sound_sdl.cpp or sound_headless.cpp); the channel list
// and the mixing arithmetic are shared by all of them.
#pragma once

#include <cstdint>
#include <list>
#include <vector>

struct SOUNDCHANNEL {
    std::vector<uint8_t> samples;
    int32_t position = 0;
    bool loop = false;
    // Which sound of sound_list.h's list it plays (-1: none of them), so that
    // a snapshot can name it instead of keeping its samples.
    int32_t sound = -1;
};

constexpr int SOUND_RATE = 11025;
// Samples in one output block (SOUND_BLOCK is the head-bump effect id in soundman.h). Two
// blocks are in flight, so a sound is heard one to two blocks after the tick that started it:
// 93 to 186 ms with the usual blocks, 23 to 46 ms with the low-latency ones that the SDL and
// headless devices can play instead.
constexpr int SOUND_BLOCK_SIZE = 1024;
constexpr int SOUND_BLOCK_SIZE_LOW = 256;

class CSound {
public:
    std::list<SOUNDCHANNEL> channels;

    bool Open();
    void Close();
    ~CSound();

    // sound: the channel's SOUNDCHANNEL::sound, set under the lock the mixer takes.
    SOUNDCHANNEL* Play(const uint8_t* data, int size, bool loop, int32_t sound = -1);
    void Stop(SOUNDCHANNEL* handle);
    void Mix(uint8_t* output, int count);
};
