/*
 * Formats one state of the world as a line of labelled values, the hero's part coming from
 * HeroText.
 */
#include "tape/trace.h"

#include "tape/tape.h"
#include "world/game.h"

std::string TraceLine(const CGame& game, int64_t tick) {
    return "tick=" + std::to_string(tick) + " level=" + std::to_string(game.levelIndex) +
           " scroll=" + std::to_string(game.scrollX) + " hero=" + HeroText(game) +
           " objects=" + std::to_string(game.objects.size());
}
