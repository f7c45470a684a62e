/*
 * Lends out the row pointers and draws text through them.
 */
#include "graphics/graph.h"

#include "graphics/font.h"

uint32_t** CGraph::GetLines() {
    return lines;
}

void CGraph::DrawString(int x, int y, const char* text, uint32_t colour) {
    // FontDraw checks only the array pointer, not its rows.
    if (lines[0] == nullptr) return;
    FontDraw(lines, VIEW_WIDTH, VIEW_HEIGHT, x, y, text, colour);
}
