// Tiles and blocks, lit from the top left. Ground, brick and pipe repeat
// without a seam; stone and the gem blocks read as separate blocks.
#pragma once

#include "graphics/art/art.h"
#include "graphics/sprites.h"

constexpr ARTINK INKS_GROUND[] = {
    {'d', INK_SOIL_DARK},
    {'m', INK_SOIL_MID},
    {'l', INK_SOIL_LIGHT},
    {'p', INK_SOIL_PEBBLE},
};

// Clods lit on their tops and shaded below, scattered so that no row or column lines up:
// the tile fills every ground cell, so any straight edge would repeat as a seam.
// clang-format off
constexpr const char* ART_GROUND[] = {
    "mmmmmmmmmmmmmmll",
    "mmlllmmmmmmmmlmd",
    "mlpmmmmdmmmmmmdm",
    "mlmmmdmmmmmmdmmm",
    "mmdddmmmmmmmmmmm",
    "mmmmmmmmmllllmmm",
    "mmmmmdmmlpmmmmmm",
    "dmmmmmmmlmmmmdmm",
    "mmmmmmmmmmdddmdm",
    "mmmmllmmmmmmmmmm",
    "mmmlmdmmmmdmmmmm",
    "mmmmdmmmmmmmlllm",
    "mmmmmmmmmmmlpmmm",
    "mmmmmmmllmmlmmmd",
    "mmdmmmlmdmmmdddm",
    "mmmmmmmdmmmmmmmm",
};
// clang-format on

constexpr ARTINK INKS_STONE[] = {
    {'k', INK_INK},         {'d', INK_STONE_DARK},  {'m', INK_STONE_MID},
    {'l', INK_STONE_LIGHT}, {'g', INK_STONE_GLINT},
};

// clang-format off
constexpr const char* ART_STONE[] = {
    "glllllllllllllld",
    "lllllllllllllldd",
    "llmmmmmmmmmmmmdd",
    "llmlmmmmmmmmmmdd",
    "llmmmdmmmmmmmmdd",
    "llmmmmdmmmmmmmdd",
    "llmmmmmmmmmlmmdd",
    "llmmmmmmmmmmdmdd",
    "llmmmmmmmmmmmmdd",
    "llmmldmmmmmmmmdd",
    "llmmmmmmmmmmmmdd",
    "llmmmmmmmmdmmmdd",
    "llmmmmmmmmmmmmdd",
    "llmmmmmmmmmmmmdd",
    "lddddddddddddddk",
    "ddddddddddddddkk",
};
// clang-format on

constexpr ARTINK INKS_PIPE[] = {
    {'k', INK_INK},        {'d', INK_PIPE_DARK},  {'m', INK_PIPE_MID},
    {'l', INK_PIPE_LIGHT}, {'g', INK_PIPE_GLINT},
};

// Every row alike, so stacked shafts join.
// clang-format off
constexpr const char* ART_PIPE_BODY[] = {
    "..kmllggllmmmmmmmmmmdmdddddddk..",
    "..kmllggllmmmmmmmmmmdmdddddddk..",
    "..kmllggllmmmmmmmmmmdmdddddddk..",
    "..kmllggllmmmmmmmmmmdmdddddddk..",
    "..kmllggllmmmmmmmmmmdmdddddddk..",
    "..kmllggllmmmmmmmmmmdmdddddddk..",
    "..kmllggllmmmmmmmmmmdmdddddddk..",
    "..kmllggllmmmmmmmmmmdmdddddddk..",
    "..kmllggllmmmmmmmmmmdmdddddddk..",
    "..kmllggllmmmmmmmmmmdmdddddddk..",
    "..kmllggllmmmmmmmmmmdmdddddddk..",
    "..kmllggllmmmmmmmmmmdmdddddddk..",
    "..kmllggllmmmmmmmmmmdmdddddddk..",
    "..kmllggllmmmmmmmmmmdmdddddddk..",
    "..kmllggllmmmmmmmmmmdmdddddddk..",
    "..kmllggllmmmmmmmmmmdmdddddddk..",
};
// clang-format on

// clang-format off
constexpr const char* ART_PIPE_TOP[] = {
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
    "kllgggllllllllllllllllllllmmmmmk",
    "kmlllgglllllllmmmmmmmmmmmmdmdddk",
    "kmllggglllmmmmmmmmmmmmmmmdmddddk",
    "kmllggglllmmmmmmmmmmmmmmmdmddddk",
    "kmllggglllmmmmmmmmmmmmmmmdmddddk",
    "kmllggglllmmmmmmmmmmmmmmmdmddddk",
    "kmllggglllmmmmmmmmmmmmmmmdmddddk",
    "kmllggglllmmmmmmmmmmmmmmmdmddddk",
    "kmllggglllmmmmmmmmmmmmmmmdmddddk",
    "kmllggglllmmmmmmmmmmmmmmmdmddddk",
    "kmlllgllllmmmmmmmmmmmmmmmdmddddk",
    "kmmllllmmmmmmmmmmmmmmmmmdmdddddk",
    "kddddddddddddddddddddddddddddddk",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk",
    "..kddddddddddddddddddddddddddk..",
};
// clang-format on

constexpr ARTINK INKS_BRICK[] = {
    {'k', INK_CLAY_DARK},
    {'s', INK_CLAY_SHADOW},
    {'m', INK_CLAY_MID},
    {'l', INK_CLAY_LIGHT},
};

// Courses of half-tile bricks, every other course shifted by a quarter tile.
// clang-format off
constexpr const char* ART_BRICK[] = {
    "llllllmkllllllmk",
    "lmmmmmsklmmmmmsk",
    "msssssskmssssssk",
    "kkkkkkkkkkkkkkkk",
    "llmkllllllmkllll",
    "mmsklmmmmmsklmmm",
    "ssskmsssssskmsss",
    "kkkkkkkkkkkkkkkk",
    "llllllmkllllllmk",
    "lmmmmmsklmmmmmsk",
    "msssssskmssssssk",
    "kkkkkkkkkkkkkkkk",
    "llmkllllllmkllll",
    "mmsklmmmmmsklmmm",
    "ssskmsssssskmsss",
    "kkkkkkkkkkkkkkkk",
};
// clang-format on

constexpr ARTINK INKS_QUESTION[] = {
    {'k', INK_INK},        {'w', INK_WHITE},    {'c', INK_CREAM},     {'g', INK_GOLD_GLINT},
    {'l', INK_GOLD_LIGHT}, {'m', INK_GOLD_MID}, {'d', INK_GOLD_DARK}, {'e', INK_GOLD_DEEP},
};

// The gem marks a block that still holds something.
// clang-format off
constexpr const char* ART_QUESTION[] = {
    // 0: bright
    "kkkkkkkkkkkkkkkk",
    "kgggggggggggggmk",
    "kgllllllllllllmk",
    "kgllllllllllllmk",
    "kglllllkkmllllmk",
    "kgllllkwwkmlllmk",
    "kglllkwwwckmllmk",
    "kgllkwwwccckmlmk",
    "kgllkwwcccckmlmk",
    "kglllkwccckmllmk",
    "kgllllkcckmlllmk",
    "kglllllkkmllllmk",
    "kglllllmmlllllmk",
    "kgllllllllllllmk",
    "klmmmmmmmmmmmmmk",
    "kkkkkkkkkkkkkkkk",
    // 1: middle
    "kkkkkkkkkkkkkkkk",
    "kllllllllllllldk",
    "klmmmmmmmmmmmmdk",
    "klmmmmmmmmmmmmdk",
    "klmmmmmkkdmmmmdk",
    "klmmmmkcckdmmmdk",
    "klmmmkccclkdmmdk",
    "klmmkcccllldkmdk",
    "klmmkccllllkdmdk",
    "klmmmkcllldkmmdk",
    "klmmmmkllkdmmmdk",
    "klmmmmmkkdmmmmdk",
    "klmmmmmddmmmmmdk",
    "klmmmmmmmmmmmmdk",
    "kmdddddddddddddk",
    "kkkkkkkkkkkkkkkk",
    // 2: dark
    "kkkkkkkkkkkkkkkk",
    "kmmmmmmmmmmmmmek",
    "kmddddddddddddek",
    "kmddddddddddddek",
    "kmdddddkkeddddek",
    "kmddddkllkedddek",
    "kmdddklllmkeddek",
    "kmddklllmmmkedek",
    "kmddkllmmmmkedek",
    "kmdddklmmmkeddek",
    "kmddddkmmkedddek",
    "kmdddddkkeddddek",
    "kmdddddeedddddek",
    "kmddddddddddddek",
    "kdeeeeeeeeeeeeek",
    "kkkkkkkkkkkkkkkk",
};
// clang-format on

constexpr ARTINK INKS_USED_BLOCK[] = {
    {'k', INK_INK},
    {'d', INK_SPENT_DARK},
    {'m', INK_SPENT_MID},
    {'l', INK_SPENT_LIGHT},
};

// Dull, and only a dent where the gem was.
// clang-format off
constexpr const char* ART_USED_BLOCK[] = {
    "kkkkkkkkkkkkkkkk",
    "kllllllllllllldk",
    "klmmmmmmmmmmmmdk",
    "klmmmmmmmmmmmmdk",
    "klmmmmmmmmmmmmdk",
    "klmmmmmddmmmmmdk",
    "klmmmmdmmlmmmmdk",
    "klmmmdmmmmlmmmdk",
    "klmmmdmmmmlmmmdk",
    "klmmmmdmmlmmmmdk",
    "klmmmmmllmmmmmdk",
    "klmmmmmmmmmmmmdk",
    "klmmmmmmmmmmmmdk",
    "klmmmmmmmmmmmmdk",
    "kmdddddddddddddk",
    "kkkkkkkkkkkkkkkk",
};
// clang-format on

// A chip of brick flung from a broken block, torn along a mortar line.
// clang-format off
constexpr const char* ART_DEBRIS[] = {
    ".kkkkk..",
    "kllllmk.",
    "klmmmsk.",
    "kkkkkkkk",
    "kmskllmk",
    ".kskmmsk",
    "..kkkssk",
    "....kkk.",
};
// clang-format on

constexpr ARTSET ART_SET_GROUND =
    MakeArtSet(SPR_GROUND, "ground", 16, 16, 1, INKS_GROUND, ART_GROUND);
constexpr ARTSET ART_SET_STONE = MakeArtSet(SPR_STONE, "stone", 16, 16, 1, INKS_STONE, ART_STONE);
constexpr ARTSET ART_SET_PIPE_BODY =
    MakeArtSet(SPR_PIPE_BODY, "pipe body", 32, 16, 1, INKS_PIPE, ART_PIPE_BODY);
constexpr ARTSET ART_SET_PIPE_TOP =
    MakeArtSet(SPR_PIPE_TOP, "pipe top", 32, 16, 1, INKS_PIPE, ART_PIPE_TOP);
constexpr ARTSET ART_SET_BRICK = MakeArtSet(SPR_BRICK, "brick", 16, 16, 1, INKS_BRICK, ART_BRICK);
constexpr ARTSET ART_SET_QUESTION =
    MakeArtSet(SPR_QUESTION, "question", 16, 16, 3, INKS_QUESTION, ART_QUESTION);
constexpr ARTSET ART_SET_USED_BLOCK =
    MakeArtSet(SPR_USED_BLOCK, "used block", 16, 16, 1, INKS_USED_BLOCK, ART_USED_BLOCK);
constexpr ARTSET ART_SET_DEBRIS = MakeArtSet(SPR_DEBRIS, "debris", 8, 8, 1, INKS_BRICK, ART_DEBRIS);
