/*
 * Places the sprite sets in wrapped rows, paints them with their names into one picture in memory
 * and saves that as a PNG. ContactSheetLayout only measures; WriteContactSheet takes the sheet's
 * size and every position from it. The spacing in FramesWidth must match the step between frames
 * in the drawing loop, or frames would leave the room reserved for them.
 */
#include "tools/contact_sheet.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "graphics/font.h"
#include "tools/png_file.h"

namespace {

constexpr int SHEET_MAX_WIDTH = 1000;  // sets wrap to a new row past this
constexpr int SHEET_MARGIN = 12;
constexpr int SHEET_SET_GAP = 24;   // between sets, across and down
constexpr int SHEET_LABEL_GAP = 4;  // between a name and its frames
constexpr int SHEET_LABEL_HEIGHT = 16;
constexpr uint32_t SHEET_BACKGROUND = 0x24242C;

// Gaps lie only between frames, so there is one fewer than frames: three frames 16 wide take 3 *
// 64 + 2 * 8 = 208.
int FramesWidth(const SPRITESET& s) {
    return s.frames * s.width * CONTACTSHEET_SCALE + (s.frames - 1) * CONTACTSHEET_FRAME_GAP;
}

// Coordinates count from the frame's own corner, so every frame starts on a light square; x = 8, y
// = 0 is dark.
uint32_t CheckColour(int x, int y) {
    const bool light = ((x / CONTACTSHEET_CHECK_SIZE) + (y / CONTACTSHEET_CHECK_SIZE)) % 2 == 0;
    return light ? CONTACTSHEET_CHECK_LIGHT : CONTACTSHEET_CHECK_DARK;
}

}  // namespace

CONTACTSHEETLAYOUT ContactSheetLayout() {
    CONTACTSHEETLAYOUT layout{};
    int x = SHEET_MARGIN;
    int y = SHEET_MARGIN;
    int rowHeight = 0;
    int widest = 0;
    for (int set = 0; set < SPR_COUNT; ++set) {
        const SPRITESET& s = spriteSets[set];
        const int cellWidth = std::max(FramesWidth(s), FontTextWidth(s.name));
        const int cellHeight = SHEET_LABEL_HEIGHT + SHEET_LABEL_GAP + s.height * CONTACTSHEET_SCALE;
        // The first test keeps a set too wide for any row from wrapping off an empty one; it stays
        // at the margin and widens the sheet.
        if (x > SHEET_MARGIN && x + cellWidth > SHEET_MAX_WIDTH - SHEET_MARGIN) {
            x = SHEET_MARGIN;
            y += rowHeight + SHEET_SET_GAP;
            rowHeight = 0;
        }
        layout.labelX[set] = x;
        layout.labelY[set] = y;
        layout.framesX[set] = x;
        layout.framesY[set] = y + SHEET_LABEL_HEIGHT + SHEET_LABEL_GAP;
        x += cellWidth;
        // Taken before the gap is added, so only the margin follows the widest row.
        widest = std::max(widest, x);
        x += SHEET_SET_GAP;
        rowHeight = std::max(rowHeight, cellHeight);
    }
    layout.width = widest + SHEET_MARGIN;
    // The last row's height is still missing from y, since only a wrap adds it.
    layout.height = y + rowHeight + SHEET_MARGIN;
    return layout;
}

bool WriteContactSheet(const char* path, std::string* error) {
    if (path == nullptr || *path == '\0') {
        if (error) *error = "no file name for the contact sheet";
        return false;
    }
    const CONTACTSHEETLAYOUT layout = ContactSheetLayout();
    std::vector<uint32_t> sheet(static_cast<size_t>(layout.width) * layout.height,
                                SHEET_BACKGROUND);
    // These point into the sheet's buffer, so it must not be resized while they are in use.
    std::vector<uint32_t*> lines(layout.height);
    for (int row = 0; row < layout.height; ++row) {
        lines[row] = sheet.data() + static_cast<size_t>(row) * layout.width;
    }

    for (int set = 0; set < SPR_COUNT; ++set) {
        const SPRITESET& s = spriteSets[set];
        FontDraw(lines.data(), layout.width, layout.height, layout.labelX[set], layout.labelY[set],
                 s.name, CONTACTSHEET_LABEL_COLOUR);
        for (int frame = 0; frame < s.frames; ++frame) {
            const uint32_t* pixels = SpriteFrame(set, frame);
            const int left = layout.framesX[set] +
                             frame * (s.width * CONTACTSHEET_SCALE + CONTACTSHEET_FRAME_GAP);
            const int top = layout.framesY[set];
            for (int y = 0; y < s.height * CONTACTSHEET_SCALE; ++y) {
                for (int x = 0; x < s.width * CONTACTSHEET_SCALE; ++x) {
                    // Integer division repeats each sprite pixel: x from 4 to 7 reads column 1.
                    const uint32_t p =
                        pixels[(y / CONTACTSHEET_SCALE) * s.width + x / CONTACTSHEET_SCALE];
                    lines[top + y][left + x] = (p & 0x80000000u) ? CheckColour(x, y) : p;
                }
            }
        }
    }

    std::vector<unsigned char> rgba(sheet.size() * 4);
    for (size_t i = 0; i < sheet.size(); ++i) {
        rgba[i * 4 + 0] = static_cast<unsigned char>(sheet[i] >> 16);
        rgba[i * 4 + 1] = static_cast<unsigned char>(sheet[i] >> 8);
        rgba[i * 4 + 2] = static_cast<unsigned char>(sheet[i]);
        // Opaque throughout, as the checkerboard is already painted in.
        rgba[i * 4 + 3] = 0xFF;
    }
    std::string why;
    if (!WritePngFile(path, layout.width, layout.height, 4, rgba.data(), layout.width * 4, &why)) {
        if (error) *error = why;
        return false;
    }
    return true;
}
