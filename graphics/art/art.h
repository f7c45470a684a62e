// How the pictures are written down: each frame set is a stack of character
// grids, one string per pixel row, with a small palette that maps each
// character to a colour. '.' is always transparent. sprites.cpp checks every
// grid and turns them into the sprite store while compiling.
#pragma once

#include <cstdint>

// The one palette of the game, picked to read on the sky (INK_SKY). Each set
// uses a few of these; only the hero may use the three hero keys, which the
// hero recolours at run time for its fire and star forms.
constexpr uint32_t INK_SKY = 0x5080FF;  // not drawn by any sprite; for reference

constexpr uint32_t INK_HERO_AMBER = 0xFFA000;  // face, tank, shine
constexpr uint32_t INK_HERO_RED = 0xE05000;    // helmet and suit
constexpr uint32_t INK_HERO_OLIVE = 0x888800;  // outline, boots

constexpr uint32_t INK_INK = 0x1C1424;    // near-black outline shared by every figure
constexpr uint32_t INK_WHITE = 0xFFFFFF;  // eyes, teeth, glints
constexpr uint32_t INK_CREAM = 0xF8E8C0;  // pale faces, spots, rims

constexpr uint32_t INK_SOIL_DARK = 0x5C2C18;
constexpr uint32_t INK_SOIL_MID = 0x985028;
constexpr uint32_t INK_SOIL_LIGHT = 0xCC8448;
constexpr uint32_t INK_SOIL_PEBBLE = 0xE8B078;

constexpr uint32_t INK_STONE_DARK = 0x3C3C58;
constexpr uint32_t INK_STONE_MID = 0x7C7C9C;
constexpr uint32_t INK_STONE_LIGHT = 0xB4B4CC;
constexpr uint32_t INK_STONE_GLINT = 0xE0E0F0;

constexpr uint32_t INK_CLAY_DARK = 0x4C1810;    // mortar
constexpr uint32_t INK_CLAY_MID = 0xA4402C;     // brick face
constexpr uint32_t INK_CLAY_LIGHT = 0xD47048;   // lit brick edge
constexpr uint32_t INK_CLAY_SHADOW = 0x782C20;  // brick underside

constexpr uint32_t INK_PIPE_DARK = 0x3A1A54;
constexpr uint32_t INK_PIPE_MID = 0x7442A0;
constexpr uint32_t INK_PIPE_LIGHT = 0xA87CD0;
constexpr uint32_t INK_PIPE_GLINT = 0xE4CCF8;

constexpr uint32_t INK_GOLD_GLINT = 0xFFF8C8;
constexpr uint32_t INK_GOLD_LIGHT = 0xFFE060;
constexpr uint32_t INK_GOLD_MID = 0xE8B828;
constexpr uint32_t INK_GOLD_DARK = 0xB07C10;
constexpr uint32_t INK_GOLD_DEEP = 0x704808;

constexpr uint32_t INK_SPENT_LIGHT = 0xA88C70;
constexpr uint32_t INK_SPENT_MID = 0x7C6450;
constexpr uint32_t INK_SPENT_DARK = 0x4C3C30;

constexpr uint32_t INK_MOREL_LIGHT = 0xC4E85C;
constexpr uint32_t INK_MOREL_MID = 0x80B02C;
constexpr uint32_t INK_MOREL_DARK = 0x3C5C14;

constexpr uint32_t INK_BONE_LIGHT = 0xF4ECD4;
constexpr uint32_t INK_BONE_MID = 0xD0BC94;
constexpr uint32_t INK_BONE_DARK = 0x8C7050;

constexpr uint32_t INK_SAGE_LIGHT = 0xAADCA4;
constexpr uint32_t INK_SAGE_MID = 0x64A474;
constexpr uint32_t INK_SAGE_DARK = 0x2C5C44;

constexpr uint32_t INK_BAT_LIGHT = 0x9C90B8;
constexpr uint32_t INK_BAT_DARK = 0x54486C;

constexpr uint32_t INK_GLOW_SPOT = 0xE8FFF8;
constexpr uint32_t INK_GLOW_LIGHT = 0x8CF0E0;
constexpr uint32_t INK_GLOW_MID = 0x30B8B4;
constexpr uint32_t INK_GLOW_DARK = 0x106874;

constexpr uint32_t INK_SHELL_LIGHT = 0xF06880;
constexpr uint32_t INK_SHELL_MID = 0xB42848;
constexpr uint32_t INK_SHELL_DARK = 0x6C1430;

constexpr uint32_t INK_LEAF_LIGHT = 0xA8E060;
constexpr uint32_t INK_LEAF_MID = 0x5CA830;
constexpr uint32_t INK_LEAF_DARK = 0x2C6420;

constexpr uint32_t INK_ROSE_LIGHT = 0xFF90C0;
constexpr uint32_t INK_ROSE_MID = 0xE03C84;
constexpr uint32_t INK_ROSE_DARK = 0x901850;

constexpr uint32_t INK_BERRY_MID = 0xE02C3C;
constexpr uint32_t INK_BERRY_DARK = 0x8C1424;

constexpr uint32_t INK_FLAME_CORE = 0xFFF4B0;
constexpr uint32_t INK_FLAME_MID = 0xFFB838;
constexpr uint32_t INK_FLAME_EDGE = 0xD83010;

// One palette entry: the character a grid uses and the pixel it stands for.
struct ARTINK {
    char key;
    uint32_t colour;
};

// One frame set as drawn: `frames` pictures of width x height stacked top to
// bottom in `rows`, so rowCount must be frames * height.
struct ARTSET {
    int set;  // the SpriteSet this fills; the store is laid out in this order
    const char* name;
    int width;
    int height;
    int frames;
    const ARTINK* inks;
    int inkCount;
    const char* const* rows;
    int rowCount;
};

template <int INKS, int ROWS>
constexpr ARTSET MakeArtSet(int set, const char* name, int width, int height, int frames,
                            const ARTINK (&inks)[INKS], const char* const (&rows)[ROWS]) {
    return ARTSET{set, name, width, height, frames, inks, INKS, rows, ROWS};
}
