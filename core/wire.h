// The six singletons point at each other through plain pointers, set once at start-up by the
// shell that owns them. Every shell wires them alike; what differs (making the back buffer,
// opening the sound device, filling the catalogue) stays in the shell, in its own order.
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
