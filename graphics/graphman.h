// Draws one frame: the background, then every object in three layer passes,
// or the help screen while no game runs.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "graphics/pixel.h"

class CGraph;
class CGame;
class CObject;

constexpr uint32_t BACKGROUND_COLOUR = Pixel(0x5080FF);
constexpr uint32_t HELP_TEXT_COLOUR = Pixel(0xFFFF00);

// A part of the view, columns x0..x1 - 1 and rows y0..y1 - 1.
struct VIEWBOX {
    int x0;
    int y0;
    int x1;
    int y1;
};

// The part of the view one object's frame was drawn over, and in which pass.
struct DRAWNBOX {
    const CObject* object;
    int layer;
    VIEWBOX box;
};

// One object's frame and where it lands: frame column c on screen column
// x0 + c * dx, frame row r on row y0 + r * dy, for the columns c0..c1 - 1 and
// rows r0..r1 - 1 that lie inside the view.
struct PLACEDFRAME {
    DRAWNBOX drawn;
    const uint32_t* frame;
    int width;
    int x0, dx, y0, dy;
    int c0, c1, r0, r1;
    bool opaque;  // writes every pixel of drawn.box
    bool stored;  // frame lies in the constant sprite store: the same pointer, the same pixels
};

// One line of the help screen, its top-left corner and its GBK bytes.
struct HELPTEXT {
    int x;
    int y;
    std::string text;
};

// A picture a shell lays over the frame, half see-through and paled, with a
// light rim (a ghost's hero): width x height pixels row by row, those with
// the top bit set (TRANSPARENT_PIXEL) left out, its top-left corner at x, y
// in the view, which may lie partly or wholly outside it.
struct GHOSTPICTURE {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

class CGraphMan {
public:
    CGraph* graph = nullptr;
    CGame* game = nullptr;
    std::vector<HELPTEXT> helpText;  // empty: the built-in lines
    // Frames are drawn into the back buffer but not shown: a tape run on
    // unseen to a tick still draws each frame, as the hero's picture and the
    // next frame's fill depend on the frames before.
    bool unseen = false;

    void SetGraph(CGraph* graph);
    void SetGame(CGame* game);
    // The shell's own help screen (its language, the keys it binds).
    void SetHelpText(std::vector<HELPTEXT> lines);
    // A notice over the top of every frame from now on (no lines: none), and
    // over the frame shown at once. Only a shell sets one: it is never part
    // of the game's own pictures.
    void SetNotice(std::vector<std::string> lines);
    // A short text in the top-right corner of every frame from now on
    // (empty: none), drawn after the frame like the notice; a shell's too.
    void SetCorner(std::string text) { corner = std::move(text); }
    // A ghost over every frame from now on (no pixels: none), drawn after the
    // frame and under the notice and the corner; what it hides is kept and
    // put back before the next frame, like the corner's. A shell's too.
    void SetGhost(GHOSTPICTURE picture) { ghost = std::move(picture); }
    void Draw();
    // The next frame fills the whole view: the world was swapped under the
    // renderer (a restored snapshot), so what the last frame covered says
    // nothing of the buffer's objects any more.
    void DrawInFull() { onlyCoveredDirty = false; }

private:
    // What the last frame left in the back buffer besides the background:
    // the frames of the objects it drew, in drawing order, and the notice's
    // band. Nothing else writes the buffer between two frames, so the next
    // frame need only shift the picture by the scroll and redraw where a
    // frame differs from the last one's (its cells of 8 x 16 pixels).
    // Text is not recorded: after the help screen, with a new buffer or on a
    // new level the next frame fills the whole view.
    std::vector<PLACEDFRAME> covered;
    bool onlyCoveredDirty = false;
    const uint32_t* coveredBuffer = nullptr;  // the buffer's top row then
    const void* coveredLevel = nullptr;       // the level being played then
    int coveredScroll = 0;                    // the world's scroll then
    std::vector<std::string> notice;
    // The pixels a shell's overlay (the corner, the ghost) hid, kept when it
    // was drawn and put back before the next frame, so that what the game
    // draws never depends on it.
    class CUnderOverlay {
    public:
        // Keeps what lies in box; box is then where the overlay is drawn.
        void Keep(uint32_t** lines, const VIEWBOX& box);
        // Puts it back, if it was kept in this buffer; the box put back, or
        // an empty one.
        VIEWBOX PutBack(uint32_t** lines);

    private:
        VIEWBOX box = {0, 0, 0, 0};
        const uint32_t* buffer = nullptr;  // the buffer's top row then
        std::vector<uint32_t> pixels;      // row by row
    };
    std::string corner;
    CUnderOverlay underCorner;
    GHOSTPICTURE ghost;
    CUnderOverlay underGhost;  // with its rim

    VIEWBOX DrawNotice();  // the band drawn, empty when there is none
    VIEWBOX DrawCorner();  // likewise the corner's box
    VIEWBOX DrawGhost();   // likewise, with the rim
};
