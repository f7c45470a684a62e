// SDL backend of the back buffer: an XRGB8888 surface that the renderer writes
// through `lines`, shown by scaling it into the window's own surface at the
// largest whole scale that fits, centred, with black borders.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>

#include "graphics/graph.h"

namespace {

// One row of the view widened by S into out: with S known, the compiler
// writes each pixel's S copies as one vector store.
template <int S>
void WidenRow(uint32_t* __restrict out, const uint32_t* __restrict in, int n) {
    for (int x = 0; x < n; ++x)
        for (int k = 0; k < S; ++k)
            out[x * S + k] = in[x];
}

void WidenRow(uint32_t* __restrict out, const uint32_t* __restrict in, int n, int scale) {
    switch (scale) {
        case 1: std::memcpy(out, in, sizeof(uint32_t) * n); return;
        case 2: WidenRow<2>(out, in, n); return;
        case 3: WidenRow<3>(out, in, n); return;
        case 4: WidenRow<4>(out, in, n); return;
        default:
            for (int x = 0; x < n; ++x)
                for (int k = 0; k < scale; ++k)
                    *out++ = in[x];
    }
}

// Columns x0 .. x1 - 1 of a row; empty when x0 == x1.
struct ROWSPAN {
    int x0, x1;
};

// What of a row changed: runs of differing pixels, in order, each from its
// first to its last differing pixel. Runs less than JOIN_GAP pixels apart
// are one: a segment costs a call of its own, a few pixels scaled again
// cost less. While the view scrolls, most of a row's pixels keep their
// colour (the sky), so a row's changes are seldom one run.
constexpr int JOIN_GAP = 16;
constexpr int MAX_SEGMENTS = VIEW_WIDTH / (JOIN_GAP + 1) + 1;
struct ROWCHANGE {
    int count;
    ROWSPAN segments[MAX_SEGMENTS];

    int x0() const { return segments[0].x0; }
    int x1() const { return segments[count - 1].x1; }
};
constexpr ROWCHANGE WHOLE_ROW = {1, {{0, VIEW_WIDTH}}};

// Writes rows y0 .. y1 - 1 of the view scaled by a whole number into dst,
// the view's top-left corner at (ox, oy), each only across its segments.
// Each segment is widened once and then copied down, so the cost is one
// pass per output row.
void ScaleRows(uint32_t* const* lines, SDL_Surface* dst, int scale, int ox, int oy, int y0, int y1,
               const ROWCHANGE* rows) {
    auto* base = static_cast<uint8_t*>(dst->pixels);
    for (int y = y0; y < y1; ++y) {
        for (int i = 0; i < rows[y].count; ++i) {
            const ROWSPAN span = rows[y].segments[i];
            const size_t bytes =
                sizeof(uint32_t) * static_cast<size_t>((span.x1 - span.x0) * scale);
            uint8_t* first =
                base + (oy + y * scale) * dst->pitch + (ox + span.x0 * scale) * sizeof(uint32_t);
            WidenRow(reinterpret_cast<uint32_t*>(first), lines[y] + span.x0, span.x1 - span.x0,
                     scale);
            for (int k = 1; k < scale; ++k)
                std::memcpy(first + k * dst->pitch, first, bytes);
        }
    }
}

// The picture last scaled into the window, and whether the window needs it
// again anyway: an unchanged frame (the help screen, say) is not scaled and
// presented again, but one the window lost or resized away always is.
std::vector<uint32_t> shownPicture;
bool presentAnyway = true;

int SDLCALL WatchWindow(void* window, SDL_Event* event) {
    if (event->type == SDL_WINDOWEVENT &&
        event->window.windowID == SDL_GetWindowID(static_cast<SDL_Window*>(window))) {
        switch (event->window.event) {
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED: presentAnyway = true; break;
            default: break;
        }
    }
    return 1;
}

// Eight pixels at a time: the row is scanned in blocks, and only a block
// that differs is looked at pixel by pixel.
constexpr int BLOCK = 8;
static_assert(VIEW_WIDTH % BLOCK == 0, "rows are whole blocks");

bool BlockDiffers(const uint32_t* a, const uint32_t* b) {
    uint64_t x[BLOCK / 2], y[BLOCK / 2];
    std::memcpy(x, a, sizeof(x));
    std::memcpy(y, b, sizeof(y));
    uint64_t d = 0;
    for (int i = 0; i < BLOCK / 2; ++i)
        d |= x[i] ^ y[i];
    return d != 0;
}

// The segments of a row that differs from the one kept (at least one pixel does).
void FindSegments(const uint32_t* kept, const uint32_t* row, ROWCHANGE* change) {
    change->count = 0;
    ROWSPAN* open = nullptr;
    for (int b = 0; b < VIEW_WIDTH; b += BLOCK) {
        if (!BlockDiffers(kept + b, row + b)) continue;
        int first = b, last = b + BLOCK - 1;
        while (kept[first] == row[first])
            ++first;
        while (kept[last] == row[last])
            --last;
        if (open != nullptr && first - open->x1 < JOIN_GAP) {
            open->x1 = last + 1;
        } else {
            open = &change->segments[change->count++];
            *open = {first, last + 1};
        }
    }
}

// Compares the view with the picture last shown and keeps it as the new
// one; changed[y] holds row y's segments (all of it the first time), none
// for a row that is the same. Only the rows in `look` are compared, when
// given: the others are known to be as they were. Returns how many rows
// differ.
int PictureChanged(uint32_t* const* lines, const bool* look, ROWCHANGE* changed) {
    const bool first = shownPicture.size() != static_cast<size_t>(VIEW_WIDTH * VIEW_HEIGHT);
    shownPicture.resize(VIEW_WIDTH * VIEW_HEIGHT);
    const size_t rowBytes = sizeof(uint32_t) * VIEW_WIDTH;
    int count = 0;
    for (int y = 0; y < VIEW_HEIGHT; ++y) {
        uint32_t* kept = shownPicture.data() + y * VIEW_WIDTH;
        const uint32_t* row = lines[y];
        ROWCHANGE& change = changed[y];
        change.count = 0;
        if (first) {
            change = WHOLE_ROW;
        } else if ((look == nullptr || look[y]) && std::memcmp(kept, row, rowBytes) != 0) {
            FindSegments(kept, row, &change);
        }
        if (change.count > 0) {
            ++count;
            std::copy(row + change.x0(), row + change.x1(), kept + change.x0());
        }
    }
    return count;
}

}  // namespace

bool CGraph::Init(void* w) {
    auto* win = static_cast<SDL_Window*>(w);
    // Without the window's surface nothing could ever be shown: fail now.
    if (win == nullptr || SDL_GetWindowSurface(win) == nullptr) return false;
    SDL_Surface* buffer =
        SDL_CreateRGBSurfaceWithFormat(0, VIEW_WIDTH, VIEW_HEIGHT, 32, SDL_PIXELFORMAT_XRGB8888);
    if (buffer == nullptr) return false;
    window = w;
    memDC = buffer;
    shownPicture.clear();
    presentAnyway = true;
    SDL_AddEventWatch(WatchWindow, win);
    auto* pixels = static_cast<uint8_t*>(buffer->pixels);
    for (int y = 0; y < VIEW_HEIGHT; ++y) {
        lines[y] = reinterpret_cast<uint32_t*>(pixels + y * buffer->pitch);
    }
    return true;
}

void CGraph::Release() {
    if (window != nullptr) SDL_DelEventWatch(WatchWindow, window);
    for (auto& line : lines)
        line = nullptr;
    SDL_FreeSurface(static_cast<SDL_Surface*>(memDC));
    memDC = nullptr;
    window = nullptr;
}

void* CGraph::GetMemDC() {
    return memDC;
}

void CGraph::Refresh() {
    auto* win = static_cast<SDL_Window*>(window);
    auto* buffer = static_cast<SDL_Surface*>(memDC);
    if (win == nullptr || buffer == nullptr) return;
    // Asked for every frame: SDL makes a new one after the window changes size.
    SDL_Surface* dst = SDL_GetWindowSurface(win);
    if (dst == nullptr) return;
    // Rows the renderer marked as unwritten are as they were; every row is
    // compared after anything else drew (the pause notice), since the
    // picture kept must follow every frame.
    const bool* look = rowsMarked ? rowChanged : nullptr;
    rowsMarked = false;
    static ROWCHANGE differs[VIEW_HEIGHT];
    const int changed = PictureChanged(lines, look, differs);
    if (changed == 0 && !presentAnyway) return;
    const bool whole = presentAnyway;
    presentAnyway = false;

    const int scale = std::min(dst->w / VIEW_WIDTH, dst->h / VIEW_HEIGHT);
    const bool ownScaling = scale >= 1 && dst->format->format == SDL_PIXELFORMAT_XRGB8888;
    SDL_Rect picture = {0, 0, dst->w, dst->h};
    if (scale >= 1) {
        picture = {(dst->w - VIEW_WIDTH * scale) / 2, (dst->h - VIEW_HEIGHT * scale) / 2,
                   VIEW_WIDTH * scale, VIEW_HEIGHT * scale};
    }
    if (!whole && ownScaling) {
        // Only the runs of changed rows are scaled and shown, each row
        // across its changed segments, each run as the box round them; the
        // rest of the window already holds them.
        if (SDL_MUSTLOCK(dst) && SDL_LockSurface(dst) != 0) {
            presentAnyway = true;  // not shown: try again, whole, with the next frame
            return;
        }
        SDL_Rect runs[VIEW_HEIGHT / 2 + 1];
        int count = 0;
        for (int y = 0; y < VIEW_HEIGHT;) {
            if (differs[y].count == 0) {
                ++y;
                continue;
            }
            int end = y, x0 = VIEW_WIDTH, x1 = 0;
            for (; end < VIEW_HEIGHT && differs[end].count > 0; ++end) {
                x0 = std::min(x0, differs[end].x0());
                x1 = std::max(x1, differs[end].x1());
            }
            ScaleRows(lines, dst, scale, picture.x, picture.y, y, end, differs);
            runs[count++] = {picture.x + x0 * scale, picture.y + y * scale, (x1 - x0) * scale,
                             (end - y) * scale};
            y = end;
        }
        if (SDL_MUSTLOCK(dst)) SDL_UnlockSurface(dst);
        SDL_UpdateWindowSurfaceRects(win, runs, count);
        return;
    }

    // Black around the picture when the surface is larger than a whole scale
    // (a fullscreen window, say); only the borders, since the picture covers
    // the rest.
    const SDL_Rect borders[] = {
        {0, 0, dst->w, picture.y},
        {0, picture.y + picture.h, dst->w, dst->h - picture.y - picture.h},
        {0, picture.y, picture.x, picture.h},
        {picture.x + picture.w, picture.y, dst->w - picture.x - picture.w, picture.h},
    };
    const Uint32 black = SDL_MapRGB(dst->format, 0, 0, 0);
    for (const SDL_Rect& border : borders)
        if (border.w > 0 && border.h > 0) SDL_FillRect(dst, &border, black);

    if (ownScaling) {
        if (SDL_MUSTLOCK(dst) && SDL_LockSurface(dst) != 0) {
            presentAnyway = true;  // not shown: try again with the next frame
            return;
        }
        static ROWCHANGE whole[VIEW_HEIGHT];
        std::fill(std::begin(whole), std::end(whole), WHOLE_ROW);
        ScaleRows(lines, dst, scale, picture.x, picture.y, 0, VIEW_HEIGHT, whole);
        if (SDL_MUSTLOCK(dst)) SDL_UnlockSurface(dst);
    } else {
        // Any other screen format (or a window below the view's size): let SDL
        // convert, at a cost that only such screens pay.
        SDL_BlitScaled(buffer, nullptr, dst, &picture);
    }
    SDL_UpdateWindowSurface(win);
}
