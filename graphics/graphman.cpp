#include "graphics/graphman.h"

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
    const uint32_t* src = o->GetFrame(&flipX, &flipY);
    const int startX = flipX ? o->x + o->width - 1 : o->x;
    const int stepX = flipX ? -1 : 1;
    const int startY = flipY ? o->y + o->height - 1 : o->y;
    const int stepY = flipY ? -1 : 1;
    for (int row = 0; row < o->height; ++row) {
        const int ty = startY + row * stepY;
        if (ty < 0 || ty >= VIEW_HEIGHT) {
            src += o->width;
            continue;
        }
        uint32_t* line = lines[ty];
        for (int col = 0; col < o->width; ++col, ++src) {
            const int tx = startX + col * stepX;
            if ((*src & 0x80000000u) == 0 && tx >= 0 && tx < VIEW_WIDTH) line[tx] = *src;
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

void CGraphMan::Draw() {
    uint32_t** lines = graph->GetLines();
    std::multiset<CObject*>* objects = game->GetObjects();
    if (lines[0] == nullptr) return;  // no back buffer: nothing may be drawn

    for (int y = 0; y < VIEW_HEIGHT; ++y) {
        uint32_t* line = lines[y];
        for (int x = 0; x < VIEW_WIDTH; ++x)
            line[x] = BACKGROUND_COLOUR;
    }

    if (objects == nullptr) {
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
