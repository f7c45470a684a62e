// The sound catalogue: effect and music ids to sample data.
#pragma once

#include <cstdint>

class CSound;
struct SOUNDCHANNEL;

struct SOUNDENTRY {
    const uint8_t* data;
    int32_t size;
};

enum {
    SOUND_ATTACK_DEMON = 0,
    SOUND_ATTACK_BIMLO = 1,
    SOUND_BLOCK = 2,
    SOUND_BULLET = 3,
    SOUND_COIN = 4,
    SOUND_DEATH = 5,
    SOUND_EAT_FLOWER = 6,
    SOUND_FLOWER_RISE = 7,
    SOUND_JUMP = 8,
    SOUND_KILL_DEMON = 9,
    SOUND_BRICK_BROKEN = 10,
};
enum { MUSIC_NONE = 0, MUSIC_LEVEL = 1, MUSIC_STAR = 2 };

constexpr int MUSIC_COUNT = 2;
constexpr int EFFECT_COUNT = 11;
extern SOUNDENTRY musicTable[MUSIC_COUNT];
extern SOUNDENTRY effectTable[EFFECT_COUNT];
// The 13 resource names in loading order: the two music tracks, then the
// effects by id.
extern const char* const soundNames[MUSIC_COUNT + EFFECT_COUNT];

class CSoundMan {
public:
    SOUNDCHANNEL* music = nullptr;
    CSound* sound = nullptr;

    void SetSound(CSound* sound);
    void PlayMusic(int id);
    void PlayEffect(int id);
};
