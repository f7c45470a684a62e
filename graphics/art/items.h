// Things to pick up, and the hero's fireball.
#pragma once

#include "graphics/art/art.h"
#include "graphics/sprites.h"

// Key letters belong to one palette only: 'm' is INK_GLOW_MID here, INK_GOLD_MID for the star and
// coin, and INK_FLAME_MID for the bullet. A row copied from another set therefore changes colour,
// or uses a key this palette lacks. '.' must not become a key, since it already means transparent.
constexpr ARTINK INKS_FUNGUS[] = {
    {'k', INK_INK},       {'s', INK_GLOW_SPOT}, {'l', INK_GLOW_LIGHT},  {'m', INK_GLOW_MID},
    {'d', INK_GLOW_DARK}, {'c', INK_CREAM},     {'b', INK_SOIL_PEBBLE},
};

// A glowing cave cap on a short ringed stem.
// clang-format off
constexpr const char* ART_FUNGUS[] = {
    "................",
    "......kkkk......",
    "....kkllllkk....",
    "...klssllllmk...",
    "..klsssllmmmmk..",
    "..kllsllmmmsmk..",
    ".klllllmmmsssdk.",
    ".kllmmmmmmmsmdk.",
    "kllsmmmmmmmmmddk",
    "kmssmmmmsmmmdddk",
    "kddddddddddddddk",
    ".kkkkkkkkkkkkkk.",
    "......kccbk.....",
    "....kkcccbbkk...",
    ".....kcccbbk....",
    ".....kkkkkkk....",
};
// clang-format on

constexpr ARTINK INKS_STAR[] = {
    {'w', INK_WHITE},      {'e', INK_GOLD_DEEP}, {'g', INK_GOLD_GLINT},
    {'l', INK_GOLD_LIGHT}, {'m', INK_GOLD_MID},  {'d', INK_GOLD_DARK},
};

// A four-pointed spark with a white-hot heart and a few loose glints.
// clang-format off
constexpr const char* ART_STAR[] = {
    // 0: bright
    ".......ee.......",
    ".......ee...g...",
    "..w...egle......",
    "......egle......",
    ".....egglle.....",
    ".....egwlle.....",
    "...eeggwwllee...",
    "eeegggwwwwlllmee",
    "eegllllwwllmmeee",
    "...eellllmmee...",
    ".....ellmme.....",
    ".....elmmme.....",
    "......elme...g..",
    "...g..emme......",
    ".......ee.......",
    ".......ee.......",
    // 1: dim
    ".......ee.......",
    ".......ee.......",
    "......elme......",
    "......elme......",
    ".....ellmme.....",
    ".....elgmme.....",
    "...eellggmmee...",
    "eeelllggggmmmdee",
    "eelmmmmggmmddeee",
    "...eemmmmddee...",
    ".....emmdde.....",
    ".....emddde.....",
    "......emde......",
    "......edde......",
    ".......ee.......",
    ".......ee.......",
};
// clang-format on

constexpr ARTINK INKS_COIN[] = {
    {'e', INK_GOLD_DEEP}, {'g', INK_GOLD_GLINT}, {'l', INK_GOLD_LIGHT},
    {'m', INK_GOLD_MID},  {'d', INK_GOLD_DARK},
};

// A gem is struck into the face: its upper left edge in shadow, its lower right lit.
// clang-format off
constexpr const char* ART_COIN[] = {
    // 0: bright
    "................",
    "......eeee......",
    ".....egggge.....",
    "....egllllge....",
    "...egllmmllge...",
    "...eglmllglme...",
    "...egmllllgme...",
    "...egmllllgme...",
    "...egmllllgme...",
    "...eglmllglme...",
    "...egllggllme...",
    "...egllllllme...",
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
    "...elmdmmlmde...",
    "...eldmmmmlde...",
    "...eldmmmmlde...",
    "...eldmmmmlde...",
    "...elmdmmlmde...",
    "...elmmllmmde...",
    "...elmmmmmmde...",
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
    "...emdeddmdee...",
    "...emeddddmee...",
    "...emeddddmee...",
    "...emeddddmee...",
    "...emdeddmdee...",
    "...emddmmddee...",
    "...emddddddee...",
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
    "...eglmllglme...",
    "...egmllllgme...",
    "...egmllllgme...",
    "...egmllllgme...",
    "...eglmllglme...",
    "...egllggllme...",
    "...egllllllme...",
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
// clang-format on

constexpr ARTINK INKS_FLOWER[] = {
    {'k', INK_INK},      {'p', INK_BERRY_MID}, {'q', INK_BERRY_DARK}, {'h', INK_GOLD_LIGHT},
    {'c', INK_GOLD_MID}, {'s', INK_LEAF_MID},  {'g', INK_LEAF_DARK},  {'t', INK_LEAF_LIGHT},
};

// The two frames swap the petal and heart colours, so the flower flickers.
// clang-format off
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
// clang-format on

constexpr ARTINK INKS_BULLET[] = {
    {'e', INK_FLAME_EDGE},
    {'m', INK_FLAME_MID},
    {'c', INK_FLAME_CORE},
};

// A quarter turn clockwise per frame.
// clang-format off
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
// clang-format on

constexpr ARTSET ART_SET_FUNGUS =
    MakeArtSet(SPR_FUNGUS, "fungus", 16, 16, 1, INKS_FUNGUS, ART_FUNGUS);
// The 32 rows are two frames of 16, so frame 1 starts at row 16. Both frames have the same
// silhouette apart from the four loose glints, which only frame 0 has, so the spark seems to pulse
// without changing shape. 'w' appears only in the bright frame and 'd' only in the dim one, yet
// both need their entry because the frames share one palette.
constexpr ARTSET ART_SET_STAR = MakeArtSet(SPR_STAR, "star", 16, 16, 2, INKS_STAR, ART_STAR);
// Frame f starts at row 16 * f, so the spin begins at row 48 and the set ends after row 95. Frame
// 3 repeats frame 0 pixel for pixel; a change to the bright face has to be made in both to keep
// them alike. The spinning pictures stay centred as they narrow: 10 pixels wide from column 3,
// then 6 from column 5, then 2 from column 7, each filling rows 1 to 14.
constexpr ARTSET ART_SET_COIN = MakeArtSet(SPR_COIN, "coin", 16, 16, 6, INKS_COIN, ART_COIN);
// Both frames share one palette, so the colour swap is made in the grids: 'p' trades places with
// 'h' and 'q' with 'c', while the outline stays put. Rows 11 to 15, the stem and leaves, are the
// same in both frames, and an edit there must be made twice or the stem will flicker too.
constexpr ARTSET ART_SET_FLOWER =
    MakeArtSet(SPR_FLOWER, "flower", 16, 16, 2, INKS_FLOWER, ART_FLOWER);
// Four frames of 8 rows make 32. The row count is taken from the array itself, so a forgotten
// comma, which joins two strings into one, would leave 31 and no longer match. The lone 'e' in the
// corner shows the turn: top right in frame 0, bottom right in 1, bottom left in 2, top left in 3.
// A pixel changed in one frame has to be turned the same way into the other three. The set keeps
// pointers to the palette and rows, so those arrays must stay at namespace scope.
constexpr ARTSET ART_SET_BULLET =
    MakeArtSet(SPR_BULLET, "bullet", 8, 8, 4, INKS_BULLET, ART_BULLET);
