/*
 * Turns key masks into commands by comparing each with the one before, so an unchanged mask sends
 * nothing, and steps the world before drawing it. Both pointers must be set before either handler
 * runs.
 */
#include "core/control.h"

#include "core/keys.h"
#include "graphics/graphman.h"
#include "world/game.h"

void CControl::SetGraphMan(CGraphMan* g) {
    graphMan = g;
}

void CControl::SetGame(CGame* g) {
    game = g;
}

void CControl::OnTimer() {
    game->Tick();
    if (beforeFrame) beforeFrame();
    graphMan->Draw();
}

void CControl::OnKeys(int keys) {
    const int prev = prevKeys;
    const int arrows = KEY_UP | KEY_DOWN | KEY_LEFT | KEY_RIGHT;

    if ((keys & KEY_START) && !(prev & KEY_START)) {
        const bool idle = game->hero == nullptr;
        game->NewGame();
        // Counts only a press that took the hero from null to set.
        if (idle && game->hero != nullptr) ++gamesStarted;
    }

    if (!(keys & arrows) && (prev & arrows)) {
        // The run flag that goes with "no direction" is always false.
        game->HeroMove(DIR_NONE, false);
    } else {
        const bool run = (keys & KEY_FIRE) != 0;
        const bool fireChanged = ((keys ^ prev) & KEY_FIRE) != 0;
        static const struct {
            int key;
            int dir;
        } order[] = {
            {KEY_UP, DIR_UP}, {KEY_DOWN, DIR_DOWN}, {KEY_LEFT, DIR_LEFT}, {KEY_RIGHT, DIR_RIGHT}};
        for (const auto& a : order) {
            // A held arrow is sent again when fire flips, to update run: 0x08 then 0x28 sends
            // DIR_RIGHT with run true.
            if ((keys & a.key) && (!(prev & a.key) || fireChanged)) {
                game->HeroMove(a.dir, run);
                break;
            }
        }
    }

    if ((keys & KEY_JUMP) && !(prev & KEY_JUMP)) game->HeroJump();
    // The same press has already set run above.
    if ((keys & KEY_FIRE) && !(prev & KEY_FIRE)) game->HeroFire();
    prevKeys = keys;
}
