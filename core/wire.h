// The six singletons and how they point at each other. Every shell (the
// desktop ones, the page's module and the headless one of the tools) holds
// one SINGLETONS and wires it here, so they cannot drift apart; what differs
// (making the back buffer, opening the sound device, filling the catalogue)
// stays in the shell, in its own order.
#pragma once

#include "core/control.h"
#include "graphics/graph.h"
#include "graphics/graphman.h"
#include "sound/sound.h"
#include "sound/soundman.h"
#include "world/game.h"

// The renderer draws the world into the back buffer, the catalogue plays through the mixer,
// the controller drives the world and the renderer, and the world asks the catalogue for sounds.
inline void WireSingletons(CGraph* graph, CGraphMan* graphMan, CSound* sound, CSoundMan* soundMan,
                           CControl* control, CGame* game) {
    graphMan->SetGraph(graph);
    graphMan->SetGame(game);
    soundMan->SetSound(sound);
    control->SetGraphMan(graphMan);
    control->SetGame(game);
    game->SetSoundMan(soundMan);
}

// Declared in this order on purpose: destruction runs backwards, so the
// world goes first and ~CSound closes the device before its channel list
// goes.
struct SINGLETONS {
    CGraph graph;
    CGraphMan graphMan;
    CSound sound;
    CSoundMan soundMan;
    CControl control;
    CGame game;

    // `world` is the game the renderer and the controller follow: `game`
    // itself, or the world a shown tape plays in.
    void Wire(CGame* world) {
        WireSingletons(&graph, &graphMan, &sound, &soundMan, &control, world);
    }
    void Wire() { Wire(&game); }
};
