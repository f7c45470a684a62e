#include "graphics/graphman.h"

#include <algorithm>
#include <utility>

#include "graphics/graph.h"
#include "objects/object.h"
#include "world/game.h"

namespace {

struct HELPLINE {
    int x;
    int y;
    const char* text;  // GBK bytes
};

// The controls in GBK, then our credits in plain ASCII.
const HELPLINE helpLines[] = {
    {30, 30, "\xb2\xd9\xd7\xf7\xcb\xb5\xc3\xf7\xa3\xba"},                        // controls:
    {50, 60, "Enter: \xbf\xaa\xca\xbc"},                                         // start
    {50, 80, "'W': \xcc\xf8\xd4\xbe"},                                           // jump
    {50, 100, "'Q': \xb7\xa2\xc9\xe4\xd7\xd3\xb5\xaf\xa1\xa2\xbc\xd3\xcb\xd9"},  // fire, speed up
    {50, 120, "\xb7\xbd\xcf\xf2\xbc\xfc: \xd0\xd0\xd7\xdf"},                     // arrows: walk
    {30, 160, "Tavrona - a small platform game."},
    {30, 180, "Its art, music and sound were"},
    {30, 200, "made for it. Font: GNU Unifont,"},
    {30, 220, "under the SIL OFL-1.1."},
};

void DrawObject(uint32_t** lines, CObject* o) {
    bool flipX = false, flipY = false;
    const uint32_t* frame = o->GetFrame(&flipX, &flipY);
    const int w = o->width, h = o->height;
    // Frame column c lands on screen column x0 + c * dx, frame row r on y0 + r * dy.
    const int x0 = flipX ? o->x + w - 1 : o->x;
    const int dx = flipX ? -1 : 1;
    const int y0 = flipY ? o->y + h - 1 : o->y;
    const int dy = flipY ? -1 : 1;
    // The frame columns and rows whose targets lie inside the view.
    int c0 = 0, c1 = w, r0 = 0, r1 = h;
    if (dx > 0) {
        c0 = std::max(0, -x0);
        c1 = std::min(w, VIEW_WIDTH - x0);
    } else {
        c0 = std::max(0, x0 - (VIEW_WIDTH - 1));
        c1 = std::min(w, x0 + 1);
    }
    if (dy > 0) {
        r0 = std::max(0, -y0);
        r1 = std::min(h, VIEW_HEIGHT - y0);
    } else {
        r0 = std::max(0, y0 - (VIEW_HEIGHT - 1));
        r1 = std::min(h, y0 + 1);
    }
    for (int r = r0; r < r1; ++r) {
        const uint32_t* src = frame + r * w;
        uint32_t* line = lines[y0 + r * dy] + x0;
        if (dx > 0) {
            // Written as a select so that the compiler can do whole rows at once.
            for (int c = c0; c < c1; ++c) {
                const uint32_t p = src[c];
                line[c] = (p & 0x80000000u) ? line[c] : p;
            }
        } else {
            for (int c = c0; c < c1; ++c) {
                const uint32_t p = src[c];
                if ((p & 0x80000000u) == 0) line[-c] = p;
            }
        }
    }
}

}  // namespace

void CGraphMan::SetGraph(CGraph* g) {
    graph = g;
}

void CGraphMan::SetGame(CGame* g) {
    game = g;
}

void CGraphMan::SetHelpText(std::vector<HELPTEXT> lines) {
    helpText = std::move(lines);
}

void CGraphMan::Draw() {
    uint32_t** lines = graph->GetLines();
    std::multiset<CObject*>* objects = game->GetObjects();
    if (lines[0] == nullptr) return;  // no back buffer: nothing may be drawn

    for (int y = 0; y < VIEW_HEIGHT; ++y) {
        uint32_t* line = lines[y];
        for (int x = 0; x < VIEW_WIDTH; ++x)
            line[x] = BACKGROUND_COLOUR;
    }

    if (objects == nullptr && !helpText.empty()) {
        for (const HELPTEXT& h : helpText)
            graph->DrawString(h.x, h.y, h.text.c_str(), HELP_TEXT_COLOUR);
    } else if (objects == nullptr) {
        for (const HELPLINE& h : helpLines)
            graph->DrawString(h.x, h.y, h.text, HELP_TEXT_COLOUR);
    } else {
        for (int layer = -1; layer <= 1; ++layer) {
            for (CObject* o : *objects) {
                if (o->layer == layer) DrawObject(lines, o);
            }
        }
    }
    graph->Refresh();
}
