// The scene renderer: layers, flips, transparency and clipping, and the help
// screen, drawn into the headless back buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "graphics/graph.h"
#include "graphics/graphman.h"
#include "objects/bimlo.h"
#include "tests/support/world_fixture.h"

namespace {

// Frame pixel (row, col) is 0x00rrcc + 1 so that every pixel says where it
// came from; pixels of one chosen column are transparent.
class CPattern : public CObject {
public:
    std::vector<uint32_t> pixels;
    int calls = 0;
    bool fx = false, fy = false;

    CPattern(CGame* game, int x, int y, int w, int h, int layer, int clearColumn = -1)
        : CObject(game, KIND_BLOCK, x, y, w, h, layer), pixels(w * h) {
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c)
                pixels[r * w + c] = c == clearColumn ? TRANSPARENT_PIXEL : Value(r, c);
    }
    static uint32_t Value(int r, int c) { return (r << 8 | c) + 1; }
    const uint32_t* GetFrame(bool* flipX, bool* flipY) override {
        ++calls;
        *flipX = fx;
        *flipY = fy;
        return pixels.data();
    }
};

class Renderer : public WorldTest {
protected:
    CGraph graph;
    CGraphMan graphMan;
    void SetUp() override {
        WorldTest::SetUp();
        ASSERT_TRUE(graph.Init(nullptr));
        graphMan.SetGraph(&graph);
        graphMan.SetGame(&game);
    }
    void TearDown() override { graph.Release(); }
    // A hero on a layer that is never drawn, so that a game "runs".
    void Playing() { WorldTest::Hero(0, 0)->layer = 5; }
    uint32_t At(int x, int y) { return graph.GetLines()[y][x]; }
};

struct CLIPCASE {
    const char* name;
    int x, y, w, h;
    bool flipX, flipY;
};

class Clipping : public Renderer, public ::testing::WithParamInterface<CLIPCASE> {};

TEST_P(Clipping, EveryVisibleFramePixelLandsWhereItShould) {
    const CLIPCASE& c = GetParam();
    Playing();
    CPattern* o = Add<CPattern>(c.x, c.y, c.w, c.h, 0);
    o->fx = c.flipX;
    o->fy = c.flipY;
    graphMan.Draw();
    EXPECT_EQ(o->calls, 1);

    std::vector<uint32_t> expected(VIEW_WIDTH * VIEW_HEIGHT, BACKGROUND_COLOUR);
    for (int r = 0; r < c.h; ++r) {
        for (int col = 0; col < c.w; ++col) {
            const int sx = c.flipX ? c.x + c.w - 1 - col : c.x + col;
            const int sy = c.flipY ? c.y + c.h - 1 - r : c.y + r;
            if (sx >= 0 && sx < VIEW_WIDTH && sy >= 0 && sy < VIEW_HEIGHT)
                expected[sy * VIEW_WIDTH + sx] = CPattern::Value(r, col);
        }
    }
    int wrong = 0;
    for (int y = 0; y < VIEW_HEIGHT; ++y)
        for (int x = 0; x < VIEW_WIDTH; ++x)
            if (At(x, y) != expected[y * VIEW_WIDTH + x]) ++wrong;
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Clipping,
    ::testing::Values(CLIPCASE{"Inside", 100, 100, 16, 24, false, false},
                      CLIPCASE{"LeftEdge", -8, 40, 16, 16, false, false},
                      CLIPCASE{"RightEdge", 280, 40, 16, 16, false, false},
                      CLIPCASE{"TopEdge", 40, -10, 16, 16, false, false},
                      CLIPCASE{"BottomEdge", 40, 250, 16, 16, false, false},
                      CLIPCASE{"Corner", -5, 245, 32, 16, false, false},
                      CLIPCASE{"WhollyOutside", 300, 300, 16, 16, false, false},
                      CLIPCASE{"FlipX", 50, 50, 16, 32, true, false},
                      CLIPCASE{"FlipY", 50, 50, 16, 32, false, true},
                      CLIPCASE{"HalfTurn", 50, 50, 8, 8, true, true},
                      CLIPCASE{"FlipXAtLeftEdge", -8, 50, 16, 16, true, false},
                      CLIPCASE{"FlipYAtBottomEdge", 50, 250, 16, 16, false, true}),
    [](const ::testing::TestParamInfo<CLIPCASE>& info) { return info.param.name; });

TEST_F(Renderer, LayersDrawBackToFrontAndOthersAreNeverAsked) {
    Playing();
    // Created front layer first so that address order cannot explain the result.
    CPattern* front = Add<CPattern>(10, 10, 16, 16, 1);
    CPattern* middle = Add<CPattern>(10, 10, 16, 16, 0);
    CPattern* back = Add<CPattern>(10, 10, 16, 16, -1);
    CPattern* hidden = Add<CPattern>(60, 60, 16, 16, 2);
    CPattern* below = Add<CPattern>(90, 60, 16, 16, -2);
    front->pixels.assign(256, 0x0000F1);
    middle->pixels.assign(256, 0x0000F0);
    back->pixels.assign(256, 0x0000EF);
    front->pixels[0] = TRANSPARENT_PIXEL;  // shows the middle layer through it
    graphMan.Draw();
    EXPECT_EQ(At(11, 11), 0x0000F1u);
    EXPECT_EQ(At(10, 10), 0x0000F0u);
    EXPECT_EQ(front->calls + middle->calls + back->calls, 3);
    EXPECT_EQ(hidden->calls, 0);
    EXPECT_EQ(below->calls, 0);
    EXPECT_EQ(At(65, 65), BACKGROUND_COLOUR);
}

TEST_F(Renderer, TransparentPixelsKeepWhatIsUnderThem) {
    Playing();
    CPattern* o = Add<CPattern>(20, 20, 16, 16, 0, 3);
    o->pixels[0] = 0x00000000;  // black is a colour, not a hole
    graphMan.Draw();
    EXPECT_EQ(At(20, 20), 0x000000u);
    for (int y = 20; y < 36; ++y)
        EXPECT_EQ(At(23, y), BACKGROUND_COLOUR);
}

TEST_F(Renderer, HelpScreenIsBackgroundAndYellowTextOnly) {
    Add<CPattern>(20, 20, 16, 16, 0);  // left over, must not be drawn
    graphMan.Draw();
    std::set<uint32_t> colours;
    int yellow = 0;
    for (int y = 0; y < VIEW_HEIGHT; ++y) {
        for (int x = 0; x < VIEW_WIDTH; ++x) {
            colours.insert(At(x, y));
            if (At(x, y) == HELP_TEXT_COLOUR) ++yellow;
        }
    }
    EXPECT_EQ(colours, (std::set<uint32_t>{BACKGROUND_COLOUR, HELP_TEXT_COLOUR}));
    EXPECT_GT(yellow, 500);
    // The heading starts at (30, 30): nothing drawn above its line.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < VIEW_WIDTH; ++x)
            ASSERT_EQ(At(x, y), BACKGROUND_COLOUR);
    // No line runs to the right edge, where it would be cut off.
    for (int y = 0; y < VIEW_HEIGHT; ++y)
        for (int x = VIEW_WIDTH - 8; x < VIEW_WIDTH; ++x)
            ASSERT_EQ(At(x, y), BACKGROUND_COLOUR) << "(" << x << ", " << y << ")";
}

// A box showing a frame of the sprite store: the renderer leaves the fill
// out under an unmoved wholly opaque one.
class CStoreBox : public CObject {
public:
    const uint32_t* frame;
    CStoreBox(CGame* game, int x, int y, const uint32_t* frame)
        : CObject(game, KIND_BLOCK, x, y, 16, 16, 0), frame(frame) {}
    const uint32_t* GetFrame(bool* flipX, bool* flipY) override {
        *flipX = *flipY = false;
        return frame;
    }
};

// A frame clears only what the one before it drew over; each must still
// equal a frame drawn from scratch.
TEST_F(Renderer, EveryFrameEqualsOneDrawnFromScratch) {
    Playing();
    CPattern* plain = Add<CPattern>(10, 10, 16, 16, 0);
    CPattern* mirrored = Add<CPattern>(-8, 40, 16, 24, 1);
    CPattern* upturned = Add<CPattern>(50, 250, 16, 16, -1);
    CPattern* turned = Add<CPattern>(280, 100, 32, 16, 0);
    mirrored->fx = true;
    upturned->fy = true;
    turned->fx = turned->fy = true;
    const uint32_t* opaque = SpriteFrame(SPR_GROUND, 0);
    const uint32_t* holed = SpriteFrame(SPR_FUNGUS_DEMON, 0);
    ASSERT_EQ(std::count_if(opaque, opaque + 256, [](uint32_t p) { return p >> 31; }), 0);
    ASSERT_GT(std::count_if(holed, holed + 256, [](uint32_t p) { return p >> 31; }), 0);
    static CStoreBox* ground = nullptr;
    static const uint32_t* holedFrame = nullptr;
    ground = Add<CStoreBox>(100, 100, opaque);
    holedFrame = holed;
    CBimlo* hero = game.hero;
    const struct {
        const char* name;
        void (*change)(CPattern*, CPattern*, CPattern*, CPattern*);
    } steps[] = {
        {"first frame", [](CPattern*, CPattern*, CPattern*, CPattern*) {}},
        {"all move",
         [](CPattern* a, CPattern* b, CPattern* c, CPattern* d) {
             for (CPattern* o : {a, b, c, d}) {
                 o->x += 3;
                 o->y -= 2;
             }
         }},
        {"flips change",
         [](CPattern* a, CPattern* b, CPattern* c, CPattern* d) {
             a->fx = b->fx = true;
             c->fy = d->fx = false;
         }},
        {"one stops being drawn, one leaves the view",
         [](CPattern* a, CPattern* b, CPattern*, CPattern*) {
             a->layer = 3;
             b->x = -40;
         }},
        {"unchanged", [](CPattern*, CPattern*, CPattern*, CPattern*) {}},
        {"opaque box moves", [](CPattern*, CPattern*, CPattern*, CPattern*) { ground->x += 1; }},
        {"opaque box turns holed",
         [](CPattern*, CPattern*, CPattern*, CPattern*) { ground->frame = holedFrame; }},
    };
    auto check = [&](const char* name) {
        SCOPED_TRACE(name);
        graphMan.Draw();
        std::vector<uint32_t> drawn;
        for (int y = 0; y < VIEW_HEIGHT; ++y)
            drawn.insert(drawn.end(), graph.GetLines()[y], graph.GetLines()[y] + VIEW_WIDTH);
        CGraphMan fresh;
        fresh.SetGraph(&graph);
        fresh.SetGame(&game);
        fresh.Draw();
        int wrong = 0;
        for (int y = 0; y < VIEW_HEIGHT; ++y)
            for (int x = 0; x < VIEW_WIDTH; ++x)
                if (At(x, y) != drawn[y * VIEW_WIDTH + x]) ++wrong;
        EXPECT_EQ(wrong, 0);
    };
    for (const auto& step : steps) {
        step.change(plain, mirrored, upturned, turned);
        check(step.name);
    }
    game.hero = nullptr;  // the help screen, then a game again
    check("help screen");
    game.hero = hero;
    check("game after the help screen");
}

// A shell's notice covers the top of the frame at once and on every frame
// after; once taken away, the frame is again the one drawn from scratch: the
// fill that clears only what the last frame drew must clear the band too.
TEST_F(Renderer, NoticeCoversTheTopAndLeavesNoTrace) {
    Playing();
    CPattern* under = Add<CPattern>(40, 4, 16, 16, 0);
    Add<CPattern>(100, 120, 16, 16, 0);
    auto picture = [&] {
        std::vector<uint32_t> p;
        for (int y = 0; y < VIEW_HEIGHT; ++y)
            p.insert(p.end(), graph.GetLines()[y], graph.GetLines()[y] + VIEW_WIDTH);
        return p;
    };
    auto fromScratch = [&] {
        CGraphMan fresh;
        fresh.SetGraph(&graph);
        fresh.SetGame(&game);
        fresh.Draw();
        return picture();
    };
    // Rows 0..BAND-1 dark but for the yellow words; the rest as `plain`.
    constexpr int BAND = 20;
    auto differsOutsideBand = [&](const std::vector<uint32_t>& now,
                                  const std::vector<uint32_t>& plain) {
        int wrong = 0, yellow = 0;
        for (int y = 0; y < VIEW_HEIGHT; ++y) {
            for (int x = 0; x < VIEW_WIDTH; ++x) {
                const uint32_t p = now[y * VIEW_WIDTH + x];
                if (y >= BAND) {
                    wrong += p != plain[y * VIEW_WIDTH + x];
                } else if (p == HELP_TEXT_COLOUR) {
                    ++yellow;
                } else {
                    wrong += p != 0;
                }
            }
        }
        EXPECT_GT(yellow, 20);
        return wrong;
    };
    graphMan.Draw();
    const std::vector<uint32_t> plain = picture();
    graphMan.SetNotice({"Recording stopped"});
    EXPECT_EQ(differsOutsideBand(picture(), plain), 0) << "at once";
    graphMan.Draw();
    EXPECT_EQ(differsOutsideBand(picture(), plain), 0) << "on the next frame";
    under->y = 40;  // out from under the band
    graphMan.Draw();
    const std::vector<uint32_t> moved = picture();
    EXPECT_EQ(differsOutsideBand(moved, fromScratch()), 0) << "after a move";
    graphMan.Draw();  // the notice again, over what the fresh renderer drew
    graphMan.SetNotice({});
    graphMan.Draw();
    const std::vector<uint32_t> after = picture();
    EXPECT_EQ(after, fromScratch()) << "the band is left behind";
    EXPECT_NE(after, moved);
}

TEST_F(Renderer, HeroFrameSizeFollowsItsForm) {
    CBimlo* h = WorldTest::Hero(100, 100, FORM_BIG);
    graphMan.Draw();
    int drawn = 0;
    for (int y = 90; y < 140; ++y)
        for (int x = 95; x < 125; ++x)
            if (At(x, y) != BACKGROUND_COLOUR) ++drawn;
    const uint32_t* f = SpriteFrame(SPR_BIG_HERO, 0);
    int opaque = 0;
    for (int i = 0; i < 16 * 32; ++i)
        opaque += (f[i] & 0x80000000u) == 0;
    EXPECT_EQ(drawn, opaque);
    (void)h;
}

}  // namespace
