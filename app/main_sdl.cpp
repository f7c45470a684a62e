// The SDL2 shell: loads the built-in sounds, opens the 288 x 256 window at the
// largest whole scale the desktop allows, wires the singletons and runs the
// 50 ms tick, the keys and the gamepads from one event loop. Alt+Enter and F11
// switch between the window and the whole screen.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/input_sdl.h"
#include "core/control.h"
#include "core/wire.h"
#include "graphics/graph.h"
#include "graphics/graphman.h"
#include "sound/resources.h"
#include "sound/sound.h"
#include "sound/soundman.h"
#include "world/game.h"

namespace {

// Defined in this order on purpose: destruction runs backwards, so the world
// and the catalogue go first, and ~CSound closes the device before its channel
// list goes.
CGraph graph;
CGraphMan graphMan;
CSound sound;
CSoundMan soundMan;
CControl control;
CGame game;

const char WINDOW_TITLE[] = "Tavrona";
constexpr Uint32 SHELL_SUBSYSTEMS = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
// Apart from the others: a system without gamepad support still plays.
constexpr Uint32 PAD_SUBSYSTEMS = SDL_INIT_GAMECONTROLLER;

// Given a tick due at `due` and handled at `now`, returns when the next one is
// due: on the same 50 ms grid, strictly after now. A late tick is one tick and
// those it missed are dropped, so a slow frame slows the game down instead of
// making it catch up in a burst.
Uint64 NextTick(Uint64 due, Uint64 now) {
    return due + ((now - due) / TICK_MS + 1) * TICK_MS;
}

// The largest whole scale at which the view and the window frame fit the
// desktop's usable area; never below 1, even on a screen too small for it.
int FitScale(SDL_Window* window) {
    int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0) display = 0;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 &&
        SDL_GetDisplayBounds(display, &usable) != 0) {
        return 1;
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) {
        top = left = bottom = right = 0;
    }
    const int scale =
        std::min((usable.w - left - right) / VIEW_WIDTH, (usable.h - top - bottom) / VIEW_HEIGHT);
    return std::max(scale, 1);
}

bool FrameKnown(SDL_Window* window) {
    int top = 0, left = 0, bottom = 0, right = 0;
    return SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 &&
           (top | left | bottom | right) != 0;
}

void ApplyScale(SDL_Window* window, int scale) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w == VIEW_WIDTH * scale && h == VIEW_HEIGHT * scale) return;
    int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0) display = 0;
    SDL_SetWindowSize(window, VIEW_WIDTH * scale, VIEW_HEIGHT * scale);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

// With no display at all SDL falls back to a driver that shows nothing, and
// the game would run unseen. Only someone who names such a driver gets it.
bool HasDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    if (SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr) return true;
    return std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}

bool IsFullscreen(SDL_Window* window) {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// What the event handling keeps between events.
struct SHELLSTATE {
    SDL_Window* window = nullptr;
    CInputSdl input;
    bool frameChecked = false;
    int windowedW = VIEW_WIDTH;  // the window's size before it went fullscreen
    int windowedH = VIEW_HEIGHT;
};

// The whole screen at the desktop's own mode, so nothing flickers through a
// mode change; the back buffer's present centres the largest whole scale
// and blacks the rest.
void ToggleFullscreen(SHELLSTATE& shell) {
    SDL_Window* window = shell.window;
    const bool leaving = IsFullscreen(window);
    if (!leaving) SDL_GetWindowSize(window, &shell.windowedW, &shell.windowedH);
    if (SDL_SetWindowFullscreen(window, leaving ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        std::fprintf(stderr, "Tavrona: cannot switch fullscreen: %s\n", SDL_GetError());
        return;
    }
    if (!leaving) return;
    // Not every window manager puts a window back at its old size. Only then
    // is it resized here: SDL moves a window it resizes, by its frame's size.
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w != shell.windowedW || h != shell.windowedH) {
        SDL_SetWindowSize(window, shell.windowedW, shell.windowedH);
    }
}

// Handles one event; returns false when the game is to end.
bool HandleEvent(SHELLSTATE& shell, const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: return false;
        case SDL_WINDOWEVENT:
            // A fullscreen window has no frame to fit; its windowed size is
            // kept for the way back.
            if (!shell.frameChecked && !IsFullscreen(shell.window) && FrameKnown(shell.window)) {
                shell.frameChecked = true;
                ApplyScale(shell.window, FitScale(shell.window));
            }
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
            // A new size means a new window surface: fill it now rather than
            // show garbage until the next tick.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                graph.Refresh();
            }
            return true;
        default:
            switch (shell.input.HandleEvent(event)) {
                case INPUT_KEYS: control.OnKeys(shell.input.Mask()); break;
                case INPUT_FULLSCREEN: ToggleFullscreen(shell); break;
                default: break;
            }
            return true;
    }
}

int Fail(const char* what, const char* why) {
    std::fprintf(stderr, "Tavrona: %s: %s\n", what, why);
    return 1;
}

int Fail(const char* what) {
    return Fail(what, SDL_GetError());
}

}  // namespace

int main(int, char**) {
    LoadBuiltInSounds();

    // The window's own surface, not a GL renderer: without a GPU the
    // software GL path costs many times the CPU for the same picture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SHELL_SUBSYSTEMS) != 0) return Fail("cannot open a display for the game window");
    if (!HasDisplay()) return Fail("cannot open a display for the game window", "none found");
    // Desktop fullscreen changes no video mode, so there is nothing to undo by
    // minimising when another window takes the focus; the game keeps ticking
    // in view, as it does in a window.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Pads already plugged in are announced as added, like later ones. While
    // another window has the focus SDL drops pad presses but still passes
    // releases on, so no pad key is left held.
    const bool padsUp = SDL_InitSubSystem(PAD_SUBSYSTEMS) == 0;
    SDL_Window* window =
        SDL_CreateWindow(WINDOW_TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, VIEW_WIDTH,
                         VIEW_HEIGHT, SDL_WINDOW_HIDDEN);
    if (window == nullptr) return Fail("cannot create the game window");
    ApplyScale(window, FitScale(window));
    SDL_ShowWindow(window);
    // Most window managers tell the size of their frame only once the window
    // is up; until then the scale was chosen as if there were none.
    SHELLSTATE shell;
    shell.window = window;
    shell.frameChecked = FrameKnown(window);
    if (shell.frameChecked) ApplyScale(window, FitScale(window));

    if (!graph.Init(window)) return Fail("cannot create the back buffer");

    WireSingletons(&graph, &graphMan, &sound, &soundMan, &control, &game);
    sound.Open();  // no audio device: the game simply runs silent

    // The game reads keys, never characters.
    SDL_StopTextInput();

    // The tick runs here, on the game thread, so it can never overlap a key.
    // No SDL_WaitEvent: on X11 it wakes itself by sending an event to the
    // window over a second connection, and one still in flight when the window
    // is destroyed at exit kills the process with an X error. Nothing changes
    // the world between ticks, so events handled just before the next tick
    // instead of at once lose nothing.
    // The help screen at once, rather than a blank window until the first tick.
    graphMan.Draw();
    Uint64 due = SDL_GetTicks64() + TICK_MS;
    for (bool running = true; running;) {
        SDL_Event event;
        while (running && SDL_PollEvent(&event))
            running = HandleEvent(shell, event);
        if (!running) break;
        const Uint64 now = SDL_GetTicks64();
        if (now >= due) {
            due = NextTick(due, now);
            control.OnTimer();
        } else {
            SDL_Delay(static_cast<Uint32>(due - now));
        }
    }

    graph.Release();
    shell.input.ClosePads();
    if (padsUp) SDL_QuitSubSystem(PAD_SUBSYSTEMS);
    SDL_DestroyWindow(window);
    // Not SDL_Quit: the sound device is closed later, by its own destructor.
    SDL_QuitSubSystem(SHELL_SUBSYSTEMS);
    return 0;
}
