// The sound catalogue: effect and music ids to sample data.
#pragma once

#include <cstdint>
#include <vector>

#include "sound/sound_list.h"

class CSound;
struct SOUNDCHANNEL;

struct SOUNDENTRY {
    const uint8_t* data;
    int32_t size;
};

// Effect ids from 0 and music ids from 1 (0 stops the music), in the order of sound_list.h.
#define TAVRONA_SOUND_ID(name, id, samples) id,
enum { TAVRONA_EFFECT_LIST(TAVRONA_SOUND_ID) };
enum { MUSIC_NONE = 0, TAVRONA_MUSIC_LIST(TAVRONA_SOUND_ID) };
#undef TAVRONA_SOUND_ID

#define TAVRONA_SOUND_ONE(name, id, samples) +1
constexpr int MUSIC_COUNT = 0 TAVRONA_MUSIC_LIST(TAVRONA_SOUND_ONE);
constexpr int EFFECT_COUNT = 0 TAVRONA_EFFECT_LIST(TAVRONA_SOUND_ONE);
#undef TAVRONA_SOUND_ONE
extern SOUNDENTRY musicTable[MUSIC_COUNT];
extern SOUNDENTRY effectTable[EFFECT_COUNT];
// The resource names in loading order: the music tracks, then the effects by id.
extern const char* const soundNames[MUSIC_COUNT + EFFECT_COUNT];
// Each sound's length in samples, in the same order.
extern const int32_t soundLengths[MUSIC_COUNT + EFFECT_COUNT];

// A channel as a snapshot keeps it: the sound (index in sound_list.h's list,
// the music tracks first), how far it has played, and whether it is the music.
struct CHANNELSTATE {
    int32_t sound;
    int32_t position;
    bool loop;
    bool music;
};

class CSoundMan {
public:
    SOUNDCHANNEL* music = nullptr;
    CSound* sound = nullptr;

    void SetSound(CSound* sound);
    void PlayMusic(int id);
    void PlayEffect(int id);
    // The catalogue's channels in mixing order, with the music marked;
    // channels played past the catalogue are left out.
    std::vector<CHANNELSTATE> Channels() const;
    // Whether Restore takes these: known sounds, positions within them, at
    // most one music.
    static bool ValidChannels(const std::vector<CHANNELSTATE>& channels);
    // Replaces every channel with these (checked with ValidChannels first).
    // With the device closed nothing plays and there is no music.
    void Restore(const std::vector<CHANNELSTATE>& channels);
};
