// The demons. The tortoises and the beetle face left; the game mirrors them.
#pragma once

#include "graphics/art/art.h"
#include "graphics/sprites.h"

constexpr ARTINK INKS_FUNGUS_DEMON[] = {
    {'k', INK_INK},   {'d', INK_MOREL_DARK},  {'m', INK_MOREL_MID}, {'l', INK_MOREL_LIGHT},
    {'c', INK_CREAM}, {'b', INK_SOIL_PEBBLE}, {'w', INK_WHITE},
};

// A pitted cone of a cap on a pale stalk with one heavy-lidded eye.
// clang-format off
constexpr const char* ART_FUNGUS_DEMON[] = {
    // 0: walking, feet apart, each foot the other's mirror image
    "......kkkk......",
    ".....kllmmk.....",
    "....klmdmdmk....",
    "....kmdmmdmk....",
    "...klmdmdmmdk...",
    "...kmmdmmdmmk...",
    "..klmdmmdmmdmk..",
    "..kmdmmdmmdmmk..",
    ".kmmmdmmmdmmmdk.",
    ".kkkkkkkkkkkkkk.",
    "....kbkkkkkck...",
    "....kbwwkkwck...",
    "....kbwwwwwck...",
    "....kbbccccck...",
    "...kckk...kkck..",
    "...kkk.....kkk..",
    // 1: walking, mid-step: both feet drawn in under the stalk and the whole demon a pixel
    // lower. The walker is never mirrored, so this step must read the same either way.
    "................",
    "......kkkk......",
    ".....kllmmk.....",
    "....klmdmdmk....",
    "....kmdmmdmk....",
    "...klmdmdmmdk...",
    "...kmmdmmdmmk...",
    "..klmdmmdmmdmk..",
    "..kmdmmdmmdmmk..",
    ".kmmmdmmmdmmmdk.",
    ".kkkkkkkkkkkkkk.",
    "....kbkkkkkck...",
    "....kbwwkkwck...",
    "....kbwwwwwck...",
    "...kkbbccccckk..",
    "...kcck...kcck..",
    // 2: flattened
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "......kkkk......",
    "...kkklmdmmkkk..",
    ".kklmdmmdmmdmmk.",
    "kkkkkkkkkkkkkkkk",
    ".kbbkkkkkkkkbbk.",
};
// clang-format on

constexpr ARTINK INKS_TORTOISE[] = {
    {'k', INK_INK},       {'t', INK_SAGE_LIGHT}, {'s', INK_SAGE_MID}, {'g', INK_SAGE_DARK},
    {'w', INK_WHITE},     {'c', INK_BONE_LIGHT}, {'m', INK_BONE_MID}, {'d', INK_BONE_DARK},
    {'b', INK_SHELL_MID}, {'v', INK_BAT_LIGHT},  {'x', INK_BAT_DARK},
};

// Head up at the left; a spined shell of bone plates with a red rim.
// clang-format off
constexpr const char* ART_TORTOISE_DEMON[] = {
    // 0: walking, legs apart
    "................",
    "................",
    "................",
    "..kkkk..........",
    ".kttssk.........",
    "kttwksk.........",
    "ktswksk.........",
    "kssssssk........",
    "ksssksgk........",
    ".kssssgk.k..k...",
    "..kksgk.kbkkbk..",
    "....ksgkkccmmkk.",
    "....kgkccmmmmmdk",
    "....kkccbmmmbmdk",
    "...kbkcmmbbbmmdk",
    "...kbkmmbmmmbmdk",
    "...kbmmbmmmmmbdk",
    "...kbkmmbmmmbmdk",
    "...kbbbbbbbbbbbk",
    "....kkkkkkkkkkk.",
    "....ksssk.ksssk.",
    "...ksstk...kssk.",
    "...kssk....ksstk",
    "...kkkk....kkkkk",
    // 1: walking, legs together
    "................",
    "................",
    "................",
    "................",
    "..kkkk..........",
    ".kttssk.........",
    "kttwksk.........",
    "ktswksk.........",
    "kssssssk........",
    "ksssksgk.k..k...",
    ".kssssgkkbkkbk..",
    "..kkksgkkccmmkk.",
    "....kgkccmmmmmdk",
    "....kkccbmmmbmdk",
    "...kbkcmmbbbmmdk",
    "...kbkmmbmmmbmdk",
    "...kbmmbmmmmmbdk",
    "...kbkmmbmmmbmdk",
    "...kbbbbbbbbbbbk",
    "....kkkkkkkkkkk.",
    ".....kssk.ksssk.",
    ".....ksstkksstk.",
    ".....kssk.kssk..",
    ".....kkkk.kkkk..",
    // 2: in its shell
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    ".......k..k.....",
    "......kbkkbkk...",
    "....kkccmmmmkk..",
    "...kccbmmmmbmdk.",
    "..kcmmbmmmmbmmdk",
    "..kcmbbbbbbbmmdk",
    ".kcmmbmmmmmbmmdk",
    ".kmmmbmmmmmbmmdk",
    ".kmmmbmmmmmbmmdk",
    ".kmmbbmmmmmbbmdk",
    ".kmbmmbmmmbmmbdk",
    ".kbmmmmbbbmmmmbk",
    ".kbbbbbbbbbbbbbk",
    "..kkkkkkkkkkkkk.",
};
// clang-format on

// The same tortoise on a pair of bat wings.
// clang-format off
constexpr const char* ART_FLY_TORTOISE_DEMON[] = {
    // 0: wings up
    ".........k..k..k",
    ".........kk.kk.k",
    "........kvxkvxkk",
    "..kkkk..kvvxvvxk",
    ".kttssk.kvvxvvxk",
    "kttwksk..kvvxvxk",
    "ktswksk..kvvxvk.",
    "kssssssk..kvxvk.",
    "ksssksgk..kvxk..",
    ".kssssgk.k.kk...",
    "..kksgk.kbkkbk..",
    "....ksgkkccmmkk.",
    "....kgkccmmmmmdk",
    "....kkccbmmmbmdk",
    "...kbkcmmbbbmmdk",
    "...kbkmmbmmmbmdk",
    "...kbmmbmmmmmbdk",
    "...kbkmmbmmmbmdk",
    "...kbbbbbbbbbbbk",
    "....kkkkkkkkkkk.",
    "....ksssk.ksssk.",
    "...ksstk...kssk.",
    "...kssk....ksstk",
    "...kkkk....kkkkk",
    // 1: wings down
    "................",
    "................",
    "................",
    "................",
    "..kkkk..........",
    ".kttssk.........",
    "kttwksk.........",
    "ktswksk.........",
    "kssssssk........",
    "ksssksgk.k.kk...",
    ".kssssgkkbkvxk..",
    "..kkksgkkckvxvk.",
    "....kgkcckvvxvkk",
    "....kkccbkvvxvxk",
    "...kbkcmkvvxvvxk",
    "...kbkmmkvvxvvxk",
    "...kbmmbkvxkvxkk",
    "...kbkmmbkkmkkdk",
    "...kbbbbbkbbkbbk",
    "....kkkkkkkkkkk.",
    ".....kssk.ksssk.",
    ".....ksstkksstk.",
    ".....kssk.kssk..",
    ".....kkkk.kkkk..",
};
// clang-format on

constexpr ARTINK INKS_CLIP_DEMON[] = {
    {'k', INK_INK},        {'d', INK_ROSE_DARK}, {'m', INK_ROSE_MID},
    {'l', INK_ROSE_LIGHT}, {'c', INK_CREAM},     {'w', INK_WHITE},
    {'g', INK_LEAF_DARK},  {'s', INK_LEAF_MID},  {'t', INK_LEAF_LIGHT},
};

// A trap of two bristled lobes on a stalk; the stalk's foot stays inside the pipe.
// clang-format off
constexpr const char* ART_CLIP_DEMON[] = {
    // 0: mouth shut
    "................",
    "....kkkkkkkk....",
    "..kktttssssskk..",
    ".kttssssssssggk.",
    ".ktssssssssssgk.",
    "kdmmmmmmmmmmmmdk",
    "kckckckckckckckk",
    "kkckckckckckckck",
    "kdmmmmmmmmmmmmdk",
    ".ksssssssssssgk.",
    ".kssssssssssggk.",
    "..kkssssssggkk..",
    "....kkkggkkk....",
    "......kgsk......",
    "..kkk.kgsk.kkk..",
    ".ktssk.kgsk.sstk",
    "kttsssgkgskgssk.",
    ".kssggkkgskkggk.",
    "..kkk..kgsk.kk..",
    ".......kgsk.....",
    "......kgsk......",
    "......kgsk......",
    ".......kgsk.....",
    ".......kgsk.....",
    // 1: mouth open: a dark throat between two rows of big teeth
    "..kkkkkkkkkkkk..",
    ".ktttsssssssssk.",
    "ktsssssssssssggk",
    "kdmmmmmmmmmmmmdk",
    "kdwwdddwwdddwwdk",
    "kdkwkkkwkkkkwkdk",
    "kddkkkkkkkkkkddk",
    "kddkkkkkkkkkkddk",
    "kdkkkwkkkkwkkkdk",
    "kdddwwddddwwdddk",
    "kdmmmmmmmmmmmmdk",
    "ksssssssssssgggk",
    ".kkkssssssgkkkk.",
    "......kgsk......",
    "..kkk.kgsk.kkk..",
    ".ktssk.kgsk.sstk",
    "kttsssgkgskgssk.",
    ".kssggkkgskkggk.",
    "..kkk..kgsk.kk..",
    ".......kgsk.....",
    "......kgsk......",
    "......kgsk......",
    ".......kgsk.....",
    ".......kgsk.....",
};
// clang-format on

constexpr ARTINK INKS_BEETLE[] = {
    {'k', INK_INK},         {'d', INK_SHELL_DARK}, {'m', INK_SHELL_MID},
    {'l', INK_SHELL_LIGHT}, {'w', INK_WHITE},
};

// A horned beetle; the shell frame has no head or legs showing.
// clang-format off
constexpr const char* ART_BEETLE_DEMON[] = {
    // 0: walking
    "................",
    "................",
    "................",
    "..k.............",
    "..kk....kkkkkk..",
    "...kk.kkllmmmmk.",
    "...kmkllmmmmmmdk",
    "..kkmklmmmmmmmdk",
    ".kmmkklmmmmmmmdk",
    "kmwkmklmmmmmmddk",
    "kmkkmkmmmmmmdddk",
    "kmmmmkdmmmmddddk",
    ".kkkkkkkkkkkkkk.",
    "..k...k...k.....",
    ".k...k...k......",
    ".k...k...k......",
    // 1: walking, legs shifted
    "................",
    "................",
    "................",
    "..k.............",
    "..kk....kkkkkk..",
    "...kk.kkllmmmmk.",
    "...kmkllmmmmmmdk",
    "..kkmklmmmmmmmdk",
    ".kmmkklmmmmmmmdk",
    "kmwkmklmmmmmmddk",
    "kmkkmkmmmmmmdddk",
    "kmmmmkdmmmmddddk",
    ".kkkkkkkkkkkkkk.",
    "...k...k...k....",
    "...k...k...k....",
    "....k...k...k...",
    // 2: in its shell
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "......kkkkk.....",
    "....kkllmmmkk...",
    "...kllmmmmmmdk..",
    "..kllmmmmmmmmdk.",
    "..klmmmmmmmmmdk.",
    ".klmmmmmmmmmmddk",
    ".kmmmmmmmmmmdddk",
    ".kmmmmmmmmmdddk.",
    ".kddddddddddddk.",
    "..kkkkkkkkkkkk..",
};
// clang-format on

constexpr ARTSET ART_SET_FUNGUS_DEMON =
    MakeArtSet(SPR_FUNGUS_DEMON, "fungus demon", 16, 16, 3, INKS_FUNGUS_DEMON, ART_FUNGUS_DEMON);
constexpr ARTSET ART_SET_TORTOISE_DEMON =
    MakeArtSet(SPR_TORTOISE_DEMON, "tortoise demon", 16, 24, 3, INKS_TORTOISE, ART_TORTOISE_DEMON);
constexpr ARTSET ART_SET_FLY_TORTOISE_DEMON = MakeArtSet(
    SPR_FLY_TORTOISE_DEMON, "fly tortoise demon", 16, 24, 2, INKS_TORTOISE, ART_FLY_TORTOISE_DEMON);
constexpr ARTSET ART_SET_CLIP_DEMON =
    MakeArtSet(SPR_CLIP_DEMON, "clip demon", 16, 24, 2, INKS_CLIP_DEMON, ART_CLIP_DEMON);
constexpr ARTSET ART_SET_BEETLE_DEMON =
    MakeArtSet(SPR_BEETLE_DEMON, "beetle demon", 16, 16, 3, INKS_BEETLE, ART_BEETLE_DEMON);
