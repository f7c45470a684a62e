/*
 * Both lines take the hero's part from HeroText, so it reads alike in a tick line and in the end
 * line. The null check there is needed because CGame::Tick clears the hero pointer on death and
 * after the last level.
 */
#include "tools/trace.h"

#include "objects/bimlo.h"
#include "world/game.h"

std::string HeroText(const CGame& game) {
    const CBimlo* h = game.hero;
    if (h == nullptr) return "none";
    return std::to_string(h->x) + "," + std::to_string(h->y) + "," + std::to_string(h->vx) + "," +
           std::to_string(h->vy) + "," + std::to_string(h->form) + "," + std::to_string(h->state);
}

std::string TraceLine(const CGame& game, long tick) {
    return "tick=" + std::to_string(tick) + " level=" + std::to_string(game.levelIndex) +
           " scroll=" + std::to_string(game.scrollX) + " hero=" + HeroText(game) +
           " objects=" + std::to_string(game.objects.size());
}

std::string EndLine(const CGame& game, long ticks) {
    return "end ticks=" + std::to_string(ticks) + " level=" + std::to_string(game.levelIndex) +
           " hero=" + HeroText(game);
}
