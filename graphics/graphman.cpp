#include "graphics/graphman.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "graphics/font.h"
#include "graphics/graph.h"
#include "graphics/sprites.h"
#include "objects/object.h"
#include "world/game.h"

namespace {

struct HELPLINE {
    int x;
    int y;
    const char* text;  // GBK bytes
};

// The game's own keys, which a tape holds, and our credits: all Chinese, in
// GBK.
const HELPLINE helpLines[] = {
    {30, 30, "\xb2\xd9\xd7\xf7\xcb\xb5\xc3\xf7\xa3\xba"},                        // controls:
    {50, 60, "Enter: \xbf\xaa\xca\xbc"},                                         // start
    {50, 80, "'W': \xcc\xf8\xd4\xbe"},                                           // jump
    {50, 100, "'Q': \xb7\xa2\xc9\xe4\xd7\xd3\xb5\xaf\xa1\xa2\xbc\xd3\xcb\xd9"},  // fire, speed up
    {50, 120, "\xb7\xbd\xcf\xf2\xbc\xfc: \xd0\xd0\xd7\xdf"},                     // arrows: walk
    // Tavrona，一个小小的平台游戏。
    {30, 160,
     "Tavrona\xa3\xac\xd2\xbb\xb8\xf6\xd0\xa1\xd0\xa1\xb5\xc4\xc6\xbd\xcc\xa8\xd3\xce\xcf\xb7\xa1"
     "\xa3"},
    // 美术、音乐和音效均为本作原创。
    {30, 180,
     "\xc3\xc0\xca\xf5\xa1\xa2\xd2\xf4\xc0\xd6\xba\xcd\xd2\xf4\xd0\xa7\xbe\xf9\xce\xaa\xb1\xbe\xd7"
     "\xf7\xd4\xad\xb4\xb4\xa1\xa3"},
    // 字体：GNU Unifont，
    {30, 200, "\xd7\xd6\xcc\xe5\xa3\xbaGNU Unifont\xa3\xac"},
    // SIL OFL-1.1。
    {30, 220, "SIL OFL-1.1\xa1\xa3"},
};

// The rows a frame writes, one flag a row: a frame marks a few bands of
// cells and overlays, or the whole view, never each object's box.
class CRowMarks {
public:
    void Clear() { std::fill(std::begin(rows), std::end(rows), false); }
    void Mark(const VIEWBOX& box) {
        std::fill(rows + box.y0, rows + std::max(box.y0, box.y1), true);
    }
    void Write(bool* rowChanged) const { std::copy(std::begin(rows), std::end(rows), rowChanged); }

private:
    bool rows[VIEW_HEIGHT];
};

void Fill(uint32_t** lines, const VIEWBOX& box) {
    if (box.x1 - box.x0 == 16) {
        // A tile's width: a fill of known size, unrolled by the compiler.
        for (int y = box.y0; y < box.y1; ++y) {
            uint32_t* line = lines[y] + box.x0;
            for (int x = 0; x < 16; ++x)
                line[x] = BACKGROUND_COLOUR;
        }
        return;
    }
    for (int y = box.y0; y < box.y1; ++y)
        std::fill(lines[y] + box.x0, lines[y] + box.x1, BACKGROUND_COLOUR);
}

constexpr int NOTICE_LINE_HEIGHT = 16;
constexpr uint32_t NOTICE_BAND_COLOUR = Pixel(0x000000);

// For each pixel of the constant sprite store, how many opaque pixels run on
// from it: a frame there is wholly opaque when its run covers it.
const std::vector<uint16_t>& OpaqueRuns() {
    static const std::vector<uint16_t> runs = [] {
        std::vector<uint16_t> r(SPRITE_STORE_PIXELS + 1, 0);
        for (int i = SPRITE_STORE_PIXELS - 1; i >= 0; --i) {
            if (!IsTransparent(spriteStore[i]))
                r[i] = static_cast<uint16_t>(std::min(r[i + 1] + 1, 0xFFFF));
        }
        return r;
    }();
    return runs;
}

// Frames from outside the store (the hero's, composed anew each time) may
// hold other pixels next time under the same pointer.
bool InStore(const uint32_t* frame) {
    const std::less<const uint32_t*> before;
    return !before(frame, spriteStore) && before(frame, spriteStore + SPRITE_STORE_PIXELS);
}

// True when every one of the frame's pixels is opaque; frames from outside
// the store are never taken as such.
bool WhollyOpaque(const uint32_t* frame, int pixels) {
    return InStore(frame) && OpaqueRuns()[static_cast<size_t>(frame - spriteStore)] >= pixels;
}

// Asks o for its frame and works out where it lands; false when no pixel of
// it is in the view.
bool Place(CObject* o, PLACEDFRAME* p) {
    bool flipX = false, flipY = false;
    p->frame = o->GetFrame(&flipX, &flipY);
    const int w = o->width, h = o->height;
    p->width = w;
    p->x0 = flipX ? o->x + w - 1 : o->x;
    p->dx = flipX ? -1 : 1;
    p->y0 = flipY ? o->y + h - 1 : o->y;
    p->dy = flipY ? -1 : 1;
    if (p->dx > 0) {
        p->c0 = std::max(0, -p->x0);
        p->c1 = std::min(w, VIEW_WIDTH - p->x0);
    } else {
        p->c0 = std::max(0, p->x0 - (VIEW_WIDTH - 1));
        p->c1 = std::min(w, p->x0 + 1);
    }
    if (p->dy > 0) {
        p->r0 = std::max(0, -p->y0);
        p->r1 = std::min(h, VIEW_HEIGHT - p->y0);
    } else {
        p->r0 = std::max(0, p->y0 - (VIEW_HEIGHT - 1));
        p->r1 = std::min(h, p->y0 + 1);
    }
    if (p->c0 >= p->c1 || p->r0 >= p->r1) return false;
    VIEWBOX& box = p->drawn.box;
    box.x0 = p->dx > 0 ? p->x0 + p->c0 : p->x0 - (p->c1 - 1);
    box.x1 = p->dx > 0 ? p->x0 + p->c1 : p->x0 - p->c0 + 1;
    box.y0 = p->dy > 0 ? p->y0 + p->r0 : p->y0 - (p->r1 - 1);
    box.y1 = p->dy > 0 ? p->y0 + p->r1 : p->y0 - p->r0 + 1;
    p->drawn.object = o;
    p->drawn.layer = o->layer;
    p->opaque = WhollyOpaque(p->frame, w * h);
    p->stored = InStore(p->frame);
    return true;
}

// One row of n frame pixels written over line, transparent ones skipped;
// written as a select so that the compiler can do whole rows at once.
void SelectRow(uint32_t* line, const uint32_t* src, int n) {
    for (int c = 0; c < n; ++c) {
        const uint32_t px = src[c];
        line[c] = IsTransparent(px) ? line[c] : px;
    }
}

void Blit(uint32_t** lines, const PLACEDFRAME& p) {
    // Locals, so that the compiler knows the pixel writes cannot change them.
    const uint32_t* const frame = p.frame;
    const int width = p.width, x0 = p.x0, dx = p.dx, y0 = p.y0, dy = p.dy;
    const int c0 = p.c0, c1 = p.c1, r0 = p.r0, r1 = p.r1;
    if (dx > 0 && c0 == 0 && c1 == 16 && width == 16) {
        // The common case, whole rows of a tile's width: copies and selects
        // of a known size, which the compiler makes a few moves each.
        for (int r = r0; r < r1; ++r) {
            uint32_t* line = lines[y0 + r * dy] + x0;
            if (p.opaque) {
                std::memcpy(line, frame + r * 16, 16 * sizeof(uint32_t));
            } else {
                SelectRow(line, frame + r * 16, 16);
            }
        }
        return;
    }
    for (int r = r0; r < r1; ++r) {
        const uint32_t* src = frame + r * width;
        uint32_t* line = lines[y0 + r * dy] + x0;
        if (dx > 0) {
            if (p.opaque) {
                std::copy(src + c0, src + c1, line + c0);
            } else {
                SelectRow(line + c0, src + c0, c1 - c0);
            }
        } else {
            for (int c = c0; c < c1; ++c) {
                const uint32_t px = src[c];
                if (!IsTransparent(px)) line[-c] = px;
            }
        }
    }
}

// Both lists run in drawing order: layer, then the set's order.
bool DrawnBefore(const DRAWNBOX& a, const DRAWNBOX& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    return std::less<const CObject*>()(a.object, b.object);
}

// The same frame over the same pixels, once the last one is moved left by
// the scroll s: its picture is already in the shifted buffer, but for what
// it now shows in the s columns that the shift leaves at the right.
bool SameFrame(const PLACEDFRAME& last, const PLACEDFRAME& next, int s) {
    const VIEWBOX& a = last.drawn.box;
    const VIEWBOX& b = next.drawn.box;
    return next.stored && last.frame == next.frame && last.width == next.width &&
           last.dx == next.dx && last.dy == next.dy && last.y0 == next.y0 &&
           last.x0 - s == next.x0 && std::max(a.x0 - s, 0) == b.x0 &&
           a.x1 - s == std::min(b.x1, VIEW_WIDTH - s) && a.y0 == b.y0 && a.y1 == b.y1;
}

// The frame drawn over only the part of it inside clip.
void BlitClipped(uint32_t** lines, PLACEDFRAME p, const VIEWBOX& clip) {
    if (p.dx > 0) {
        p.c0 = std::max(p.c0, clip.x0 - p.x0);
        p.c1 = std::min(p.c1, clip.x1 - p.x0);
    } else {
        p.c0 = std::max(p.c0, p.x0 - clip.x1 + 1);
        p.c1 = std::min(p.c1, p.x0 - clip.x0 + 1);
    }
    if (p.dy > 0) {
        p.r0 = std::max(p.r0, clip.y0 - p.y0);
        p.r1 = std::min(p.r1, clip.y1 - p.y0);
    } else {
        p.r0 = std::max(p.r0, p.y0 - clip.y1 + 1);
        p.r1 = std::min(p.r1, p.y0 - clip.y0 + 1);
    }
    if (p.c0 < p.c1 && p.r0 < p.r1) Blit(lines, p);
}

// The view as cells of 8 x 16 pixels (of the sizes tried, the fastest over
// the playthroughs), a band of cells a row of 16 pixel rows: which cells a
// frame must fill and draw again, one bit a cell.
constexpr int CELL_W = 8, CELL_H = 16;
constexpr int BANDS = VIEW_HEIGHT / CELL_H;
constexpr int CELL_COLUMNS = VIEW_WIDTH / CELL_W;
using CELLBITS = uint64_t;
static_assert(BANDS * CELL_H == VIEW_HEIGHT && CELL_COLUMNS * CELL_W == VIEW_WIDTH &&
                  CELL_COLUMNS < 64,
              "the view is whole cells, a band's in one word");

// The bits of cell columns c0..c1.
CELLBITS CellBits(int c0, int c1) {
    return ((CELLBITS{2} << c1) - 1) & ~((CELLBITS{1} << c0) - 1);
}

class CDirtyCells {
public:
    CELLBITS band[BANDS];

    void Clear() { std::fill(std::begin(band), std::end(band), CELLBITS{0}); }
    // Every cell the box touches, less what lies outside the view.
    void Mark(VIEWBOX b) {
        b.x0 = std::max(b.x0, 0);
        b.y0 = std::max(b.y0, 0);
        b.x1 = std::min(b.x1, VIEW_WIDTH);
        b.y1 = std::min(b.y1, VIEW_HEIGHT);
        if (b.x0 >= b.x1 || b.y0 >= b.y1) return;
        const CELLBITS bits = CellBits(b.x0 / CELL_W, (b.x1 - 1) / CELL_W);
        for (int r = b.y0 / CELL_H; r <= (b.y1 - 1) / CELL_H; ++r)
            band[r] |= bits;
    }
};

// The runs of set bits in a band's word as pixel columns, x0..x1 - 1.
template <typename F>
void ForEachRun(CELLBITS bits, F&& f) {
    while (bits != 0) {
        const int c0 = __builtin_ctzll(bits);
        const int c1 = __builtin_ctzll(~(bits >> c0)) + c0;
        f(c0 * CELL_W, c1 * CELL_W);
        bits &= ~CellBits(c0, c1 - 1);
    }
}

// Draws the frame from the last one: the picture is shifted left by the
// scroll s, then every cell where a frame differs from the last one's, or
// where the shift brings in columns at the right beside a kept frame, is
// filled and drawn again, each
// frame clipped to those cells. A pixel outside them shows only kept frames,
// the same as they were and in the same order, and so the same colour.
void DrawChanges(uint32_t** lines, CRowMarks& marks, const std::vector<PLACEDFRAME>& last,
                 const std::vector<PLACEDFRAME>& next, int s) {
    static CDirtyCells dirty;
    dirty.Clear();
    // Per band, the cells the shift must bring kept frames into, and leave
    // them from: what they cover now and s columns more; and how far right
    // they reach.
    CELLBITS shifted[BANDS];
    int keptX1[BANDS];
    std::fill(std::begin(shifted), std::end(shifted), CELLBITS{0});
    std::fill(std::begin(keptX1), std::end(keptX1), 0);
    auto changedLast = [&](const PLACEDFRAME& o) {
        // Before and after the shift: whichever pixels of it stay.
        dirty.Mark({o.drawn.box.x0 - s, o.drawn.box.y0, o.drawn.box.x1, o.drawn.box.y1});
    };
    size_t i = 0, j = 0;
    while (i < last.size() || j < next.size()) {
        if (j == next.size() || (i < last.size() && DrawnBefore(last[i].drawn, next[j].drawn))) {
            changedLast(last[i++]);
        } else if (i == last.size() || DrawnBefore(next[j].drawn, last[i].drawn)) {
            dirty.Mark(next[j++].drawn.box);
        } else {
            const PLACEDFRAME& p = next[j++];
            const PLACEDFRAME& o = last[i++];
            if (SameFrame(o, p, s)) {
                const VIEWBOX& b = p.drawn.box;
                const CELLBITS bits =
                    CellBits(b.x0 / CELL_W, (std::min(b.x1 + s, VIEW_WIDTH - s) - 1) / CELL_W);
                for (int r = b.y0 / CELL_H; r <= (b.y1 - 1) / CELL_H; ++r) {
                    shifted[r] |= bits;
                    keptX1[r] = std::max(keptX1[r], b.x1);
                }
            } else {
                changedLast(o);
                dirty.Mark(p.drawn.box);
            }
        }
    }
    if (s > 0) {
        for (int r = 0; r < BANDS; ++r) {
            // A kept frame that ends within s of the right edge leaves, where
            // it was, columns the shift has nothing to bring into.
            if (keptX1[r] + s > VIEW_WIDTH - s)
                dirty.Mark({VIEW_WIDTH - s, r * CELL_H, VIEW_WIDTH, (r + 1) * CELL_H});
            if (shifted[r] == 0) continue;
            ForEachRun(shifted[r], [&](int x0, int x1) {
                const size_t bytes =
                    static_cast<size_t>(std::min(x1, VIEW_WIDTH - s) - x0) * sizeof(uint32_t);
                for (int y = r * CELL_H; y < (r + 1) * CELL_H; ++y)
                    std::memmove(lines[y] + x0, lines[y] + x0 + s, bytes);
            });
            marks.Mark({0, r * CELL_H, VIEW_WIDTH, (r + 1) * CELL_H});
        }
    }
    for (int r = 0; r < BANDS; ++r) {
        if (dirty.band[r] == 0) continue;
        ForEachRun(dirty.band[r], [&](int x0, int x1) {
            Fill(lines, {x0, r * CELL_H, x1, (r + 1) * CELL_H});
        });
        marks.Mark({0, r * CELL_H, VIEW_WIDTH, (r + 1) * CELL_H});
    }
    for (const PLACEDFRAME& p : next) {
        const VIEWBOX& b = p.drawn.box;
        const int r0 = b.y0 / CELL_H, r1 = (b.y1 - 1) / CELL_H;
        const CELLBITS bits = CellBits(b.x0 / CELL_W, (b.x1 - 1) / CELL_W);
        bool all = true, any = false;
        for (int r = r0; r <= r1; ++r) {
            all = all && (dirty.band[r] & bits) == bits;
            any = any || (dirty.band[r] & bits) != 0;
        }
        if (all) {
            Blit(lines, p);
            continue;
        }
        if (!any) continue;
        for (int r = r0; r <= r1; ++r) {
            ForEachRun(dirty.band[r] & bits, [&](int x0, int x1) {
                BlitClipped(lines, p, {x0, r * CELL_H, x1, (r + 1) * CELL_H});
            });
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

void CGraphMan::SetNotice(std::vector<std::string> lines) {
    notice = std::move(lines);
    if (graph == nullptr || graph->GetLines()[0] == nullptr) return;
    DrawNotice();
    graph->Refresh();
}

// A dark band with the lines centred on it. Its box joins what this frame
// covered, so the next frame's fill takes it away with the objects'.
VIEWBOX CGraphMan::DrawNotice() {
    if (notice.empty()) return {0, 0, 0, 0};
    uint32_t** lines = graph->GetLines();
    const VIEWBOX band = {
        0, 0, VIEW_WIDTH,
        std::min(VIEW_HEIGHT, 4 + NOTICE_LINE_HEIGHT * static_cast<int>(notice.size()))};
    for (int y = band.y0; y < band.y1; ++y)
        std::fill(lines[y] + band.x0, lines[y] + band.x1, NOTICE_BAND_COLOUR);
    for (size_t i = 0; i < notice.size(); ++i) {
        const char* text = notice[i].c_str();
        const int x = std::max(0, (VIEW_WIDTH - FontTextWidth(text)) / 2);
        graph->DrawString(x, 2 + NOTICE_LINE_HEIGHT * static_cast<int>(i), text, HELP_TEXT_COLOUR);
    }
    PLACEDFRAME drawn = {};
    drawn.drawn = {nullptr, 2, band};
    covered.push_back(drawn);
    return band;
}

// A dark box just wide enough for the text, over the notice's band when
// both show: the timer is what changes. What it hides is kept and put back
// before the next frame, so the game's pictures never see it.
VIEWBOX CGraphMan::DrawCorner() {
    if (corner.empty()) return {0, 0, 0, 0};
    uint32_t** lines = graph->GetLines();
    const int width = FontTextWidth(corner.c_str());
    const VIEWBOX box = {std::max(0, VIEW_WIDTH - width - 4), 0, VIEW_WIDTH,
                         std::min(VIEW_HEIGHT, NOTICE_LINE_HEIGHT + 2)};
    underCorner.Keep(lines, box);
    for (int y = box.y0; y < box.y1; ++y)
        std::fill(lines[y] + box.x0, lines[y] + box.x1, NOTICE_BAND_COLOUR);
    graph->DrawString(box.x0 + 2, 1, corner.c_str(), HELP_TEXT_COLOUR);
    return box;
}

void CGraphMan::CUnderOverlay::Keep(uint32_t** lines, const VIEWBOX& where) {
    box = where;
    buffer = lines[0];
    pixels.clear();
    for (int y = box.y0; y < box.y1; ++y)
        pixels.insert(pixels.end(), lines[y] + box.x0, lines[y] + box.x1);
}

// The frame as the game left it, before anything is drawn over it.
VIEWBOX CGraphMan::CUnderOverlay::PutBack(uint32_t** lines) {
    const VIEWBOX kept = box;
    box = {0, 0, 0, 0};
    if (kept.x1 == kept.x0 || lines[0] != buffer) return {0, 0, 0, 0};
    const uint32_t* from = pixels.data();
    for (int y = kept.y0; y < kept.y1; ++y, from += kept.x1 - kept.x0)
        std::copy(from, from + (kept.x1 - kept.x0), lines[y] + kept.x0);
    return kept;
}

namespace {

// Half of each channel of two colours added: their even mix, opaque as `a`
// is (the channels are the low three bytes in either pixel order).
uint32_t Mix(uint32_t a, uint32_t b) {
    return (((a >> 1) & 0x7F7F7Fu) + ((b >> 1) & 0x7F7F7Fu)) | (a & 0xFF000000u);
}

// The ghost's body: its own colour paled towards a cold white, then half of
// it over the picture; its rim, the see-through pixels that touch the body,
// a faint light line that keeps the shape clear on any background.
constexpr uint32_t GHOST_PALE = Pixel(0xE8F4FF);
constexpr uint32_t GHOST_RIM = Pixel(0xFFFFFF);

bool GhostBody(const GHOSTPICTURE& g, int c, int r) {
    return c >= 0 && c < g.width && r >= 0 && r < g.height &&
           !IsTransparent(g.pixels[static_cast<size_t>(r * g.width + c)]);
}

}  // namespace

VIEWBOX CGraphMan::DrawGhost() {
    const GHOSTPICTURE& g = ghost;
    if (g.pixels.empty() || g.pixels.size() != static_cast<size_t>(g.width) * g.height)
        return {0, 0, 0, 0};
    // One pixel of rim all round.
    const VIEWBOX box = {std::max(0, g.x - 1), std::max(0, g.y - 1),
                         std::min(VIEW_WIDTH, g.x + g.width + 1),
                         std::min(VIEW_HEIGHT, g.y + g.height + 1)};
    if (box.x0 >= box.x1 || box.y0 >= box.y1) return {0, 0, 0, 0};
    uint32_t** lines = graph->GetLines();
    underGhost.Keep(lines, box);
    for (int y = box.y0; y < box.y1; ++y) {
        const int r = y - g.y;
        for (int x = box.x0; x < box.x1; ++x) {
            const int c = x - g.x;
            uint32_t& px = lines[y][x];
            if (GhostBody(g, c, r)) {
                px = Mix(px, Mix(g.pixels[static_cast<size_t>(r * g.width + c)], GHOST_PALE));
            } else if (GhostBody(g, c - 1, r) || GhostBody(g, c + 1, r) || GhostBody(g, c, r - 1) ||
                       GhostBody(g, c, r + 1)) {
                px = Mix(px, Mix(px, GHOST_RIM));
            }
        }
    }
    return box;
}

void CGraphMan::Draw() {
    uint32_t** lines = graph->GetLines();
    std::multiset<CObject*>* objects = game->GetObjects();
    if (lines[0] == nullptr) return;  // no back buffer: nothing may be drawn

    // Every frame is asked for first, in the order of drawing, so that the
    // fill can leave out what opaque frames cover. (Scratch kept between
    // frames so that a frame allocates nothing; Draw is never re-entered.)
    static std::vector<PLACEDFRAME> placed;
    placed.clear();
    if (objects != nullptr) {
        // The set's own order, from its flat copy; drawing adds nothing to it.
        const std::vector<CObject*>& inOrder = game->InOrder();
        placed.reserve(inOrder.size());
        for (int layer = -1; layer <= 1; ++layer) {
            for (CObject* o : inOrder) {
                if (o->layer != layer) continue;
                // Placed where it is kept: no copy of the record.
                placed.emplace_back();
                if (!Place(o, &placed.back())) placed.pop_back();
            }
        }
    }

    // The rows written from here on; the backend may show only those.
    static CRowMarks marks;
    marks.Clear();
    // Backwards from the order they were drawn in.
    marks.Mark(underCorner.PutBack(lines));
    marks.Mark(underGhost.PutBack(lines));
    const void* level = objects != nullptr ? game->level : nullptr;
    const int scroll = objects != nullptr ? game->scrollX : 0;
    const int s = scroll - coveredScroll;
    const bool changesOnly = onlyCoveredDirty && coveredBuffer == lines[0] &&
                             coveredLevel == level && s >= 0 && s < VIEW_WIDTH / 2;
    if (changesOnly) {
        DrawChanges(lines, marks, covered, placed, s);
    } else {
        Fill(lines, {0, 0, VIEW_WIDTH, VIEW_HEIGHT});
        marks.Mark({0, 0, VIEW_WIDTH, VIEW_HEIGHT});
    }
    coveredBuffer = lines[0];
    coveredLevel = level;
    coveredScroll = scroll;
    onlyCoveredDirty = objects != nullptr;

    if (objects == nullptr && !helpText.empty()) {
        for (const HELPTEXT& h : helpText)
            graph->DrawString(h.x, h.y, h.text.c_str(), HELP_TEXT_COLOUR);
    } else if (objects == nullptr) {
        for (const HELPLINE& h : helpLines)
            graph->DrawString(h.x, h.y, h.text, HELP_TEXT_COLOUR);
    } else if (!changesOnly) {
        for (const PLACEDFRAME& p : placed)
            Blit(lines, p);
    }
    covered.swap(placed);
    if (objects != nullptr) marks.Mark(DrawGhost());
    marks.Mark(DrawNotice());
    marks.Mark(DrawCorner());
    if (unseen) return;
    marks.Write(graph->rowChanged);
    graph->rowsMarked = true;
    graph->Refresh();
}
