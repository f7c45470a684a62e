// Things to pick up, and the hero's fireball.
#pragma once

#include "graphics/art/art.h"
#include "graphics/sprites.h"

constexpr ARTINK INKS_FUNGUS[] = {
    {'k', INK_INK},         {'d', INK_BERRY_DARK}, {'m', INK_BERRY_MID},
    {'l', INK_BERRY_LIGHT}, {'c', INK_CREAM},      {'b', INK_SOIL_PEBBLE},
};

// A friendly red cap with cream spots; it has eyes but no frown.
constexpr const char* ART_FUNGUS[] = {
    "......kkkk......",
    "....kkllmmkk....",
    "...kllcccmmmk...",
    "..klccccmmmcck..",
    ".klmccmmmmcccmk.",
    ".kmmmmmmmmmccmk.",
    "kmmmcccmmmmmmmdk",
    "kmmccccmmmmmmddk",
    "kdmmccmmmmmmdddk",
    ".kkkkkkkkkkkkkk.",
    "....kcccccck....",
    "....kckcckck....",
    "....kckcckck....",
    "....kccccbck....",
    "....kbcccbbk....",
    ".....kkkkkk.....",
};

constexpr ARTINK INKS_STAR[] = {
    {'k', INK_INK},        {'e', INK_GOLD_DEEP}, {'g', INK_GOLD_GLINT},
    {'l', INK_GOLD_LIGHT}, {'m', INK_GOLD_MID},  {'d', INK_GOLD_DARK},
};

constexpr const char* ART_STAR[] = {
    // 0: bright
    ".......ee.......",
    "......egge......",
    "......egle......",
    ".....egglle.....",
    ".....egllle.....",
    "eeeeegllllleeeee",
    ".egggllllllllme.",
    "..eglkllllklme..",
    "...elkllllkme...",
    "...elllllllme...",
    "...elllllmmme...",
    "..elllleemmmme..",
    "..ellle..emmme..",
    ".ellle....emmme.",
    ".elle......emme.",
    ".eee........eee.",
    // 1: dim
    ".......ee.......",
    "......elle......",
    "......elme......",
    ".....ellmme.....",
    ".....elmmme.....",
    "eeeeelmmmmmeeeee",
    ".elllmmmmmmmmde.",
    "..elmkmmmmkmde..",
    "...emkmmmmkde...",
    "...emmmmmmmde...",
    "...emmmmmddde...",
    "..emmmmeedddde..",
    "..emmme..eddde..",
    ".emmme....eddde.",
    ".emme......edde.",
    ".eee........eee.",
};

constexpr ARTINK INKS_COIN[] = {
    {'e', INK_GOLD_DEEP}, {'g', INK_GOLD_GLINT}, {'l', INK_GOLD_LIGHT},
    {'m', INK_GOLD_MID},  {'d', INK_GOLD_DARK},
};

// The slot in the middle is struck into the face, so it is dark on the left.
constexpr const char* ART_COIN[] = {
    // 0: bright
    "................",
    "......eeee......",
    ".....egggge.....",
    "....egllllge....",
    "...egllmmllge...",
    "...egllmgllme...",
    "...egllmgllme...",
    "...egllmgllme...",
    "...egllmgllme...",
    "...egllmgllme...",
    "...egllmgllme...",
    "...egllggllme...",
    "....egllllme....",
    ".....egmmme.....",
    "......eeee......",
    "................",
    // 1: middle
    "................",
    "......eeee......",
    ".....elllle.....",
    "....elmmmmle....",
    "...elmmddmmle...",
    "...elmmdlmmde...",
    "...elmmdlmmde...",
    "...elmmdlmmde...",
    "...elmmdlmmde...",
    "...elmmdlmmde...",
    "...elmmdlmmde...",
    "...elmmllmmde...",
    "....elmmmmde....",
    ".....elddde.....",
    "......eeee......",
    "................",
    // 2: dark
    "................",
    "......eeee......",
    ".....emmmme.....",
    "....emddddme....",
    "...emddeeddme...",
    "...emddemddee...",
    "...emddemddee...",
    "...emddemddee...",
    "...emddemddee...",
    "...emddemddee...",
    "...emddemddee...",
    "...emddmmddee...",
    "....emddddee....",
    ".....emeeee.....",
    "......eeee......",
    "................",
    // 3: spinning, full face
    "................",
    "......eeee......",
    ".....egggge.....",
    "....egllllge....",
    "...egllmmllge...",
    "...egllmgllme...",
    "...egllmgllme...",
    "...egllmgllme...",
    "...egllmgllme...",
    "...egllmgllme...",
    "...egllmgllme...",
    "...egllggllme...",
    "....egllllme....",
    ".....egmmme.....",
    "......eeee......",
    "................",
    // 4: spinning, edge-on
    "................",
    ".......ee.......",
    "......egme......",
    ".....egllme.....",
    ".....egllme.....",
    ".....egllme.....",
    ".....egllme.....",
    ".....egllme.....",
    ".....egllme.....",
    ".....egllme.....",
    ".....egllme.....",
    ".....egllme.....",
    ".....egllme.....",
    "......egme......",
    ".......ee.......",
    "................",
    // 5: spinning, thin line
    "................",
    ".......ee.......",
    ".......gm.......",
    ".......gm.......",
    ".......gm.......",
    ".......gm.......",
    ".......gm.......",
    ".......gm.......",
    ".......gm.......",
    ".......gm.......",
    ".......gm.......",
    ".......gm.......",
    ".......gm.......",
    ".......gm.......",
    ".......ee.......",
    "................",
};

constexpr ARTINK INKS_FLOWER[] = {
    {'k', INK_INK},       {'p', INK_BERRY_MID},  {'q', INK_BERRY_DARK},
    {'h', INK_GOLD_LIGHT}, {'c', INK_GOLD_MID},   {'s', INK_LEAF_MID},
    {'g', INK_LEAF_DARK},  {'t', INK_LEAF_LIGHT},
};

// The two frames swap the petal and heart colours, so the flower flickers.
constexpr const char* ART_FLOWER[] = {
    // 0: red petals, golden heart
    ".....kkkkkk.....",
    "....kppppqqk....",
    "...kpkpppqkpk...",
    "..kpppppqqpppk..",
    ".kppppqhhppppqk.",
    ".kpppqhhccppqqk.",
    "..kpqqhcccpqqk..",
    "...kpppccpppk...",
    "...kpppqpppqk...",
    "...kppqqppqqk...",
    "....kkkqqkkk....",
    ".kkk..ksgk..kkk.",
    "ktttk.ksgk.ktttk",
    ".ktsskksgkksstk.",
    "..kkkkksgkkkkk..",
    "......ksgk......",
    // 1: golden petals, red heart
    ".....kkkkkk.....",
    "....khhhhcck....",
    "...khkhhhckhk...",
    "..khhhhhcchhhk..",
    ".khhhhcpphhhhck.",
    ".khhhcppqqhhcck.",
    "..khccpqqqhcck..",
    "...khhhqqhhhk...",
    "...khhhchhhck...",
    "...khhcchhcck...",
    "....kkkcckkk....",
    ".kkk..ksgk..kkk.",
    "ktttk.ksgk.ktttk",
    ".ktsskksgkksstk.",
    "..kkkkksgkkkkk..",
    "......ksgk......",
};

constexpr ARTINK INKS_BULLET[] = {
    {'e', INK_FLAME_EDGE},
    {'m', INK_FLAME_MID},
    {'c', INK_FLAME_CORE},
};

// A quarter turn clockwise per frame.
constexpr const char* ART_BULLET[] = {
    // 0
    "...eee.e",
    ".eemmmee",
    ".emccmme",
    "emcccmme",
    "emccmme.",
    "emmmmme.",
    ".emmee..",
    "..ee....",
    // 1
    "..eee...",
    ".emmmee.",
    "emmccme.",
    "emmcccme",
    ".emmccme",
    ".emmmmme",
    "..eemme.",
    "....eeee",
    // 2
    "....ee..",
    "..eemme.",
    ".emmmmme",
    ".emmccme",
    "emmcccme",
    "emmccme.",
    "eemmmee.",
    "e.eee...",
    // 3
    "eeee....",
    ".emmee..",
    "emmmmme.",
    "emccmme.",
    "emcccmme",
    ".emccmme",
    ".eemmme.",
    "...eee..",
};

constexpr ARTSET ART_SET_FUNGUS = MakeArtSet(SPR_FUNGUS, "fungus", 16, 16, 1, INKS_FUNGUS, ART_FUNGUS);
constexpr ARTSET ART_SET_STAR = MakeArtSet(SPR_STAR, "star", 16, 16, 2, INKS_STAR, ART_STAR);
constexpr ARTSET ART_SET_COIN = MakeArtSet(SPR_COIN, "coin", 16, 16, 6, INKS_COIN, ART_COIN);
constexpr ARTSET ART_SET_FLOWER = MakeArtSet(SPR_FLOWER, "flower", 16, 16, 2, INKS_FLOWER, ART_FLOWER);
constexpr ARTSET ART_SET_BULLET = MakeArtSet(SPR_BULLET, "bullet", 8, 8, 4, INKS_BULLET, ART_BULLET);
