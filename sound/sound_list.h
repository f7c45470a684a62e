// The game's thirteen sounds, in one place. Everything that names a sound follows this list:
// the ids and the catalogue's names (soundman.h), the bytes built into the program
// (resources_embedded.cpp), the Win32 resource script and the CMake list of sample files
// (sound.cmake reads the names from here), the synthesizer's outputs and the tests.
//
// X(name, id, samples): the resource and file name (sound/data/<name>.u8), the id the game
// plays it by, and its length in samples, which the game's timing was tuned around. Music
// comes first, then the effects in id order; that is also the loading order.
//
// Adding a sound: a line here, its file in sound/data (made by tools/synth), and the call
// that plays it. sound.cmake finds the names by the X(Name, ID, LENGTH) form: keep to it.
#pragma once

#define TAVRONA_MUSIC_LIST(X)          \
    X(BackMusic1, MUSIC_LEVEL, 677300) \
    X(BackMusic2, MUSIC_STAR, 32345)

#define TAVRONA_EFFECT_LIST(X)               \
    X(AttackDemon, SOUND_ATTACK_DEMON, 2934) \
    X(AttackBimlo, SOUND_ATTACK_BIMLO, 9778) \
    X(Block, SOUND_BLOCK, 2044)              \
    X(Bullet, SOUND_BULLET, 745)             \
    X(Coin, SOUND_COIN, 8277)                \
    X(Death, SOUND_DEATH, 23815)             \
    X(EatFlower, SOUND_EAT_FLOWER, 11635)    \
    X(FlowerRise, SOUND_FLOWER_RISE, 4974)   \
    X(Jump, SOUND_JUMP, 6849)                \
    X(KillDemon, SOUND_KILL_DEMON, 1491)     \
    X(BrickBroken, SOUND_BRICK_BROKEN, 5759)

// Every sound, music first.
#define TAVRONA_SOUND_LIST(X) TAVRONA_MUSIC_LIST(X) TAVRONA_EFFECT_LIST(X)
