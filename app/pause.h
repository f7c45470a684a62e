// The pause notice over the frame, for every shell: the frame is kept aside
// while the notice covers it and put back when the game goes on, so the
// world's picture is never redrawn and the world never touched. And slow
// motion, which the desktop shells and the browser page run alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CGraph;

class CPauseOverlay {
public:
    // Keeps the back buffer's picture and draws the notice over it: each
    // line of `text` (split at '\n') centred on a dark band.
    void Show(CGraph& graph, const std::string& text);
    // Puts the kept picture back.
    void Hide(CGraph& graph);
    bool Shown() const { return shown; }

private:
    std::vector<uint32_t> kept;
    bool shown = false;
};

// Slow motion: full speed, then one game tick every 2, 4 and 8 ticks of the
// shell's clock, then full speed again, a press of its key each. The game
// plays the same at any speed: only which clock ticks run it changes.
class CSlowMotion {
public:
    void Key();
    // One game tick in every Slowdown() clock ticks.
    int Slowdown() const;
    // One tick of the clock: whether the game ticks on it (always at full speed).
    bool Due();
    // The next clock tick runs the game: after a seek, say.
    void Restart() { phase = 0; }

private:
    int slow = 0;   // into the slowdowns
    int phase = 0;  // clock ticks since the last game tick
};
