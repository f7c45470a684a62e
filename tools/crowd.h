// A crowd on the first level: the built-in level with many walkers dropped
// over the view and kicked shells sliding through them. The benchmarks time
// it; the tests play it with both collision scans.
#pragma once

class CGame;

// Starts a new game in `game` and adds `walkers` walkers in rows above the
// ground, and `shells` sliding shells among them.
void StartCrowd(CGame& game, int walkers, int shells);
