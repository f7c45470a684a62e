// The SDL2 shell: reads the command line and the settings file, loads the
// built-in sounds, opens the resizable window (at the largest whole scale the
// desktop allows, or as it was left), wires the singletons and runs the 50 ms
// tick, the keys and the gamepads from one event loop. Alt+Enter and F11
// switch between the window and the whole screen; P pauses, M mutes, Escape
// pauses and, paused, quits.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/helptext.h"
#include "app/input_sdl.h"
#include "app/options.h"
#include "app/pause.h"
#include "app/session.h"
#include "app/settings.h"
#include "core/control.h"
#include "core/wire.h"
#include "graphics/graph.h"
#include "graphics/graphman.h"
#include "graphics/sprites.h"
#include "sound/device.h"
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
const char PROGRAM[] = "tavrona";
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

void Warn(const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", PROGRAM, what.c_str());
}

// What the event handling keeps between events.
struct SHELLSTATE {
    CSession* session = nullptr;
    SDL_Window* window = nullptr;
    CInputSdl input;
    SETTINGS settings;
    bool fitToDesktop = true;  // no size asked for: fit the desktop once its frame is known
    bool frameChecked = false;
    int windowedW = VIEW_WIDTH;  // the window's size before it went fullscreen
    int windowedH = VIEW_HEIGHT;
    bool muted = false;
    CPauseOverlay pause;
    Uint64 due = 0;  // when the next tick is due
};

void Pause(SHELLSTATE& shell) {
    if (shell.pause.Shown()) return;
    SoundSetPaused(true);
    const std::vector<int>& keys = shell.settings.bindings.keys[ACTION_PAUSE];
    shell.pause.Show(graph, PauseText(keys.empty() ? "" : KeyNames()[keys[0]].name));
}

// Keys pressed or let go while paused reached no one; the controller now
// gets the keys as they are, once, so none is lost and none invented.
void GoOn(SHELLSTATE& shell) {
    if (!shell.pause.Shown()) return;
    shell.pause.Hide(graph);
    SoundSetPaused(false);
    shell.due = SDL_GetTicks64() + TICK_MS;
    if (shell.input.Mask() != shell.session->SentKeys())
        shell.session->PlayerKeys(shell.input.Mask());
}

void ApplyVolume(const SHELLSTATE& shell) {
    SoundSetVolume(shell.muted ? 0 : shell.settings.volume);
}

// The whole screen at the desktop's own mode, so nothing flickers through a
// mode change; the back buffer's present centres the largest whole scale
// and blacks the rest.
void ToggleFullscreen(SHELLSTATE& shell) {
    SDL_Window* window = shell.window;
    const bool leaving = IsFullscreen(window);
    if (!leaving) SDL_GetWindowSize(window, &shell.windowedW, &shell.windowedH);
    if (SDL_SetWindowFullscreen(window, leaving ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        std::fprintf(stderr, "tavrona: cannot switch fullscreen: %s\n", SDL_GetError());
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
        case SDL_DROPFILE: {
            // A tape dropped on the window of a tape being shown is shown next.
            std::string error;
            if (shell.session->Mode() == SESSION_PLAY &&
                !shell.session->Load(event.drop.file, &error))
                Warn(error);
            SDL_free(event.drop.file);
            return true;
        }
        case SDL_WINDOWEVENT:
            // A fullscreen window has no frame to fit; its windowed size is
            // kept for the way back.
            if (shell.fitToDesktop && !shell.frameChecked && !IsFullscreen(shell.window) &&
                FrameKnown(shell.window)) {
                shell.frameChecked = true;
                ApplyScale(shell.window, FitScale(shell.window));
            }
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && shell.settings.pauseOnFocusLoss)
                Pause(shell);
            // A new size means a new window surface: fill it now rather than
            // show garbage until the next tick.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                graph.Refresh();
            }
            return true;
        default:
            switch (shell.input.HandleEvent(event)) {
                case INPUT_KEYS:
                    if (!shell.pause.Shown()) shell.session->PlayerKeys(shell.input.Mask());
                    break;
                case INPUT_FULLSCREEN: ToggleFullscreen(shell); break;
                case INPUT_PAUSE:
                    if (shell.pause.Shown()) {
                        GoOn(shell);
                    } else {
                        Pause(shell);
                    }
                    break;
                case INPUT_ESCAPE:
                    if (shell.pause.Shown()) return false;
                    Pause(shell);
                    break;
                case INPUT_MUTE:
                    shell.muted = !shell.muted;
                    ApplyVolume(shell);
                    break;
                default: break;
            }
            return true;
    }
}

int Fail(const char* what, const char* why) {
    std::fprintf(stderr, "tavrona: %s: %s\n", what, why);
    return 1;
}

// The window's icon: the small hero's standing frame, four times over.
void SetIcon(SDL_Window* window) {
    constexpr int ZOOM = 4;
    const SPRITESET& s = spriteSets[SPR_SMALL_HERO];
    const uint32_t* frame = SpriteFrame(SPR_SMALL_HERO, 0);
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, s.width * ZOOM, s.height * ZOOM, 32,
                                                       SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return;
    for (int y = 0; y < icon->h; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(icon->pixels) + y * icon->pitch);
        for (int x = 0; x < icon->w; ++x) {
            const uint32_t p = frame[(y / ZOOM) * s.width + x / ZOOM];
            row[x] = (p & 0x80000000u) ? 0 : (0xFF000000u | p);
        }
    }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

// The first language the desktop prefers, as "zh_CN" or "en"; empty if none.
std::string DesktopLanguage() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    std::string language;
    if (locales != nullptr && locales[0].language != nullptr) language = locales[0].language;
    SDL_free(locales);
    return language;
}

bool CommandLineSets(const OPTIONS& options, const char* setting) {
    for (const auto& s : options.settings)
        if (s.first == setting) return true;
    return false;
}

int Fail(const char* what) {
    return Fail(what, SDL_GetError());
}

}  // namespace

int main(int argc, char** argv) {
    OPTIONS options;
    std::string out, err;
    const int parsed =
        ParseCommandLine(argc, argv, "$XDG_CONFIG_HOME/tavrona/tavrona.cfg", &options, &out, &err);
    if (parsed >= 0) {
        std::fputs(out.c_str(), stdout);
        std::fputs(err.c_str(), stderr);
        return parsed;
    }
    const std::string configPath =
        !options.config.empty()
            ? options.config
            : XdgConfigPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    SHELLSTATE shell;
    bool keepSettings = false;
    std::vector<std::string> notes;
    const bool settingsRead =
        LoadSettings(options, configPath, &shell.settings, &keepSettings, &notes);
    for (const std::string& note : notes)
        Warn(note);
    if (!settingsRead) return 2;
    shell.input.SetBindings(shell.settings.bindings);
    CSession session(control, graphMan, soundMan, game);
    shell.session = &session;
    std::string error;
    if (!session.Start(options, &error)) {
        Warn(error);
        return 2;
    }
    const bool timedemo = session.Mode() == SESSION_TIMEDEMO;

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
                         VIEW_HEIGHT, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (window == nullptr) return Fail("cannot create the game window");
    SDL_SetWindowMinimumSize(window, VIEW_WIDTH, VIEW_HEIGHT);
    SetIcon(window);
    // A scale on the command line wins; then the size the window was left
    // at, unless the file's scale was changed since; then the file's scale;
    // else the largest that fits.
    const SETTINGS& set = shell.settings;
    const bool keptSize =
        set.windowW > 0 && (set.scale == 0 || ScaleOfSize(set.windowW, set.windowH) == set.scale);
    if (set.scale > 0 && (CommandLineSets(options, "scale") || !keptSize)) {
        shell.fitToDesktop = false;
        ApplyScale(window, set.scale);
    } else if (keptSize) {
        shell.fitToDesktop = false;
        SDL_SetWindowSize(window, set.windowW, set.windowH);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    } else {
        ApplyScale(window, FitScale(window));
    }
    SDL_ShowWindow(window);
    // Most window managers tell the size of their frame only once the window
    // is up; until then the scale was chosen as if there were none.
    shell.window = window;
    shell.frameChecked = FrameKnown(window);
    if (shell.fitToDesktop && shell.frameChecked) ApplyScale(window, FitScale(window));

    if (!graph.Init(window)) return Fail("cannot create the back buffer");
    if (set.fullscreen) ToggleFullscreen(shell);

    WireSingletons(&graph, &graphMan, &sound, &soundMan, &control, &session.World());
    graphMan.SetHelpText(HelpScreen(HelpInChinese(set.language, DesktopLanguage()), set.bindings));
    if (!sound.Open()) Warn("no sound device, playing silent");
    // A timed tape is heard not at all.
    shell.muted = set.mute || timedemo;
    ApplyVolume(shell);

    // The game reads keys, never characters.
    SDL_StopTextInput();

    // The tick runs here, on the game thread, so it can never overlap a key.
    // No SDL_WaitEvent: on X11 it wakes itself by sending an event to the
    // window over a second connection, and one still in flight when the window
    // is destroyed at exit kills the process with an X error. Nothing changes
    // the world between ticks, so events handled just before the next tick
    // instead of at once lose nothing.
    if (timedemo) {
        // As fast as it goes, through the same frames and presentation.
        const Uint64 frequency = SDL_GetPerformanceFrequency();
        const Uint64 start = SDL_GetPerformanceCounter();
        Uint64 slowest = 0;
        bool running = true;
        while (running && !session.Done()) {
            const Uint64 before = SDL_GetPerformanceCounter();
            SDL_Event event;
            while (running && SDL_PollEvent(&event))
                running = HandleEvent(shell, event);
            if (!shell.pause.Shown()) session.Tick(1);
            const std::string message = session.TakeMessage();
            if (!message.empty()) Warn(message);
            slowest = std::max(slowest, SDL_GetPerformanceCounter() - before);
        }
        const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency;
        std::printf("timedemo: %lld ticks in %.2f s, %.1f ticks/s, slowest frame %.1f ms\n",
                    static_cast<long long>(session.Ticks()), seconds,
                    seconds > 0 ? session.Ticks() / seconds : 0.0,
                    1000.0 * static_cast<double>(slowest) / frequency);
    }
    // The help screen at once, rather than a blank window until the first tick.
    if (!timedemo) graphMan.Draw();
    shell.due = SDL_GetTicks64() + TICK_MS;
    for (bool running = !timedemo; running;) {
        SDL_Event event;
        while (running && SDL_PollEvent(&event))
            running = HandleEvent(shell, event);
        if (!running) break;
        const Uint64 now = SDL_GetTicks64();
        if (shell.pause.Shown() || session.Done()) {
            // Nothing runs until an event comes, so wait for one. The X11
            // wake-up above is sent only for an event another thread pushes
            // while this one waits, and no thread of ours pushes any; the
            // timeout bounds the wait all the same.
            if (SDL_WaitEventTimeout(&event, 500) != 0) running = HandleEvent(shell, event);
        } else if (now >= shell.due) {
            shell.due = NextTick(shell.due, now);
            // Tab held plays a tape at four times its speed.
            const bool fast = session.Mode() == SESSION_PLAY &&
                              SDL_GetKeyboardState(nullptr)[SDL_SCANCODE_TAB] != 0;
            session.Tick(fast ? 4 : 1);
            const std::string message = session.TakeMessage();
            if (!message.empty()) Warn(message);
        } else {
            SDL_Delay(static_cast<Uint32>(shell.due - now));
        }
    }
    if (!session.Finish(&error)) Warn(error);

    // The window as it was left, for the next start.
    const bool full = IsFullscreen(window);
    int w = shell.windowedW, h = shell.windowedH;
    if (!full) SDL_GetWindowSize(window, &w, &h);
    shell.settings.fullscreen = full;
    shell.settings.windowW = std::max(w, VIEW_WIDTH);
    shell.settings.windowH = std::max(h, VIEW_HEIGHT);
    shell.settings.scale = ScaleOfSize(shell.settings.windowW, shell.settings.windowH);
    if (keepSettings &&
        !UpdateConfig(configPath, shell.settings, {"fullscreen", "scale", "window_size"}, &error)) {
        Warn("cannot keep the window's size in " + configPath + ": " + error);
    }

    graph.Release();
    shell.input.ClosePads();
    if (padsUp) SDL_QuitSubSystem(PAD_SUBSYSTEMS);
    SDL_DestroyWindow(window);
    // Not SDL_Quit: the sound device is closed later, by its own destructor.
    SDL_QuitSubSystem(SHELL_SUBSYSTEMS);
    return 0;
}
