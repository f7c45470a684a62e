// The pause notice over the frame, for both shells: the frame is kept aside
// while the notice covers it and put back when the game goes on, so the
// world's picture is never redrawn and the world never touched.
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
