// The SDL backend scales and presents a frame only when it differs from the
// one last shown, and then only its changed rows, or the whole of it when the
// window lost or resized away what it showed.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "graphics/graph.h"

namespace {

class Present : public ::testing::Test {
protected:
    SDL_Window* window = nullptr;
    CGraph graph;

    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("test", 0, 0, VIEW_WIDTH, VIEW_HEIGHT, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        ASSERT_TRUE(graph.Init(window));
        Paint(0x5080FF);
    }
    void TearDown() override {
        graph.Release();
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void Paint(uint32_t colour) {
        for (int y = 0; y < VIEW_HEIGHT; ++y)
            for (int x = 0; x < VIEW_WIDTH; ++x)
                graph.GetLines()[y][x] = colour;
    }
    // A pixel of the window's own surface, where a presented frame lands.
    uint32_t& Shown(int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(window);
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x];
    }
    // A window event, sent to the game's window unless another is named.
    void Tell(Uint8 what, SDL_Window* to = nullptr) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(to != nullptr ? to : window);
        e.window.event = what;
        SDL_PushEvent(&e);
        SDL_FlushEvent(SDL_WINDOWEVENT);
    }
};

TEST_F(Present, AnUnchangedFrameIsNotShownAgainAChangedOneOnlyInItsRows) {
    // Each scale the backend widens a row in its own way, and one it does not.
    for (int scale : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(scale);
        SDL_SetWindowSize(window, VIEW_WIDTH * scale, VIEW_HEIGHT * scale);
        Tell(SDL_WINDOWEVENT_SIZE_CHANGED);
        ASSERT_EQ(SDL_GetWindowSurface(window)->format->format, SDL_PIXELFORMAT_XRGB8888);
        ASSERT_EQ(SDL_GetWindowSurface(window)->w, VIEW_WIDTH * scale);
        Paint(0x5080FF);
        graph.Refresh();
        ASSERT_EQ(Shown(10, 10) & 0xFFFFFF, 0x5080FFu);
        // What is on the surface now can only have come from a new present.
        Shown(10, 10) = 0;
        graph.Refresh();
        EXPECT_EQ(Shown(10, 10), 0u) << "the same frame was scaled and presented again";
        // Rows 199 and 200 change: they are scaled across the pixels that
        // changed, every copy of them; row 10, and the rest of those rows,
        // are left as the window holds them.
        Shown(3 * scale, 199 * scale) = 0;
        Shown(200 * scale, 200 * scale) = 0;  // between the row's two changes
        graph.GetLines()[200][100] = 0x123456;
        graph.GetLines()[200][VIEW_WIDTH - 1] = 0x2468AC;  // the far end of the same row
        graph.GetLines()[199][0] = 0x654321;
        graph.Refresh();
        EXPECT_EQ(Shown(10, 10), 0u) << "an unchanged row was scaled again";
        EXPECT_EQ(Shown(3 * scale, 199 * scale), 0u) << "an unchanged pixel was scaled again";
        EXPECT_EQ(Shown(200 * scale, 200 * scale), 0u)
            << "the pixels between two far changes were scaled again";
        for (int k = 0; k < scale; ++k) {
            EXPECT_EQ(Shown(100 * scale + k, 200 * scale + k) & 0xFFFFFF, 0x123456u);
            EXPECT_EQ(Shown(k, 199 * scale + k) & 0xFFFFFF, 0x654321u);
            EXPECT_EQ(Shown((VIEW_WIDTH - 1) * scale + k, 200 * scale + k) & 0xFFFFFF, 0x2468ACu);
        }
        EXPECT_EQ(Shown(100 * scale, 201 * scale) & 0xFFFFFF, 0x5080FFu);
        // Its neighbours in the row keep theirs, on every copy of it.
        for (int k = 0; k < scale; ++k) {
            EXPECT_EQ(Shown(100 * scale - 1, 200 * scale + k) & 0xFFFFFF, 0x5080FFu);
            EXPECT_EQ(Shown(101 * scale, 200 * scale + k) & 0xFFFFFF, 0x5080FFu);
        }
    }
}

// The renderer's marks say which rows it wrote; any Refresh after that
// without them (a notice drawn over the picture) compares every row again.
TEST_F(Present, MarkedRowsAreComparedAndAnUnmarkedRefreshComparesAll) {
    graph.Refresh();
    graph.GetLines()[50][7] = 0x111111;
    graph.GetLines()[60][7] = 0x222222;
    std::fill(std::begin(graph.rowChanged), std::end(graph.rowChanged), false);
    graph.rowChanged[50] = true;
    graph.rowChanged[60] = true;
    graph.rowsMarked = true;
    graph.Refresh();
    EXPECT_FALSE(graph.rowsMarked);
    EXPECT_EQ(Shown(7, 50) & 0xFFFFFF, 0x111111u);
    EXPECT_EQ(Shown(7, 60) & 0xFFFFFF, 0x222222u);
    // The notice's rows, unmarked: shown all the same.
    graph.GetLines()[120][9] = 0x333333;
    graph.Refresh();
    EXPECT_EQ(Shown(9, 120) & 0xFFFFFF, 0x333333u);
}

TEST_F(Present, AWindowThatLostItsPictureGetsTheSameFrameAgain) {
    const struct {
        const char* name;
        Uint8 event;
    } cases[] = {
        {"exposed", SDL_WINDOWEVENT_EXPOSED},
        {"size changed", SDL_WINDOWEVENT_SIZE_CHANGED},
        {"shown", SDL_WINDOWEVENT_SHOWN},
    };
    graph.Refresh();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shown(10, 10) = 0;
        Tell(c.event);
        graph.Refresh();
        EXPECT_EQ(Shown(10, 10) & 0xFFFFFF, 0x5080FFu);
        // Only once: the frame after it is unchanged again.
        Shown(10, 10) = 0;
        graph.Refresh();
        EXPECT_EQ(Shown(10, 10), 0u);
    }
    // Another window's events change nothing here.
    SDL_Window* other = SDL_CreateWindow("other", 0, 0, 16, 16, 0);
    ASSERT_NE(other, nullptr);
    Tell(SDL_WINDOWEVENT_EXPOSED, other);
    graph.Refresh();
    EXPECT_EQ(Shown(10, 10), 0u);
    SDL_DestroyWindow(other);
}

}  // namespace
