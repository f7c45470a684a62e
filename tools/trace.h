// The lines of `tavrona-replay --trace`: one per tick and the closing end
// line. The browser's tape page builds the same text, so both come from here.
#pragma once

#include <string>

class CGame;

// "x,y,vx,vy,form,state" of the hero, or "none" while no game runs.
std::string HeroText(const CGame& game);
// "tick=N level=L scroll=S hero=... objects=K", without the newline.
std::string TraceLine(const CGame& game, long tick);
// "end ticks=N level=L hero=...", without the newline.
std::string EndLine(const CGame& game, long ticks);
