/*
 * Walks soundNames once, music first: with two music entries, index 2 lands in effectTable[0].
 */
#include "sound/resources.h"
#include "sound/soundman.h"

void LoadBuiltInSounds() {
    for (int i = 0; i < MUSIC_COUNT + EFFECT_COUNT; ++i) {
        SOUNDENTRY& entry = i < MUSIC_COUNT ? musicTable[i] : effectTable[i - MUSIC_COUNT];
        FindSound(soundNames[i], &entry.data, &entry.size);
    }
}
