// The SDL2 shell: reads the command line and the settings file, loads the
// built-in sounds, opens the resizable window (at the largest whole scale the
// desktop allows, or as it was left), wires the singletons and runs the 50 ms
// tick, the keys and the gamepads from one event loop. Alt+Enter and F11
// switch between the window and the whole screen; P pauses, M mutes, Escape
// pauses and, paused, quits; the practice and playback keys go to the core.
#include <SDL.h>
#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/helptext.h"
#include "app/input_sdl.h"
#include "app/shell_core.h"
#include "graphics/sprites.h"
#include "sound/device.h"
#include "sound/resources.h"
#include "tape/pack_files.h"

// Last: on X11 it brings Xlib, whose macros (Bool, None, Status) would
// rewrite names in our headers.
#include <SDL_syswm.h>

namespace {

void Say(bool error, const std::string& text) {
    std::fputs(text.c_str(), error ? stderr : stdout);
}

// What this shell's help names: every control.
constexpr unsigned SDL_HELP = OFFER_MUTE_KEYS | OFFER_FULLSCREEN_KEYS | OFFER_ALT_ENTER |
                              OFFER_QUIT | OFFER_GAMEPAD | OFFER_PRACTICE | OFFER_TAPE_KEYS |
                              OFFER_TIMER_KEYS | OFFER_STATE_KEYS;

// The player's folder, then the system's data folders and the one beside
// wherever the game was installed or unpacked.
std::vector<LEVELSFOLDER> FindLevelsFolders() {
    std::string exeDir;
    if (char* base = SDL_GetBasePath()) {
        exeDir = base;
        SDL_free(base);
    }
    return LevelsFolders(XdgLevelsFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")),
                         XdgSystemLevelsFolders(std::getenv("XDG_DATA_DIRS"), exeDir));
}

CShellCore core({SHELL_SDL, Say, SoundSetVolume, SoundSetPaused, SDL_HELP, FindLevelsFolders()});
CGraph& graph = core.parts.graph;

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

// The room the desktop's usable area leaves for the client area, once the
// window's frame is taken off; 0 x 0 when the desktop is not known.
void Room(SDL_Window* window, int* w, int* h) {
    *w = *h = 0;
    int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0) display = 0;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 &&
        SDL_GetDisplayBounds(display, &usable) != 0) {
        return;
    }
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) {
        top = left = bottom = right = 0;
    }
    *w = usable.w - left - right;
    *h = usable.h - top - bottom;
}

bool FrameKnown(SDL_Window* window) {
    int top = 0, left = 0, bottom = 0, right = 0;
    return SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 &&
           (top | left | bottom | right) != 0;
}

void ApplySize(SDL_Window* window, int w, int h) {
    int now_w = 0, now_h = 0;
    SDL_GetWindowSize(window, &now_w, &now_h);
    if (now_w == w && now_h == h) return;
    int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0) display = 0;
    SDL_SetWindowSize(window, w, h);
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

// The window's size as the settings and the desktop have it.
void ApplyPlan(SDL_Window* window) {
    int roomW = 0, roomH = 0;
    Room(window, &roomW, &roomH);
    const WINDOWPLAN plan = PlanWindow(core.Settings(), core.ScaleOnCommandLine(), roomW, roomH);
    core.GaveSize(plan.w, plan.h);
    ApplySize(window, plan.w, plan.h);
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
    bool frameChecked = false;   // the size was planned with the window's frame known
    int windowedW = VIEW_WIDTH;  // the window's size before it went fullscreen
    int windowedH = VIEW_HEIGHT;
    Uint64 due = 0;  // when the next tick is due
};
SHELLSTATE shell;

// The whole screen at the desktop's own mode, so nothing flickers through a
// mode change; the back buffer's present centres the largest whole scale
// and blacks the rest.
void ToggleFullscreen() {
    SDL_Window* window = shell.window;
    const bool leaving = IsFullscreen(window);
    if (!leaving) SDL_GetWindowSize(window, &shell.windowedW, &shell.windowedH);
    if (SDL_SetWindowFullscreen(window, leaving ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        core.Warn(std::string("cannot switch fullscreen: ") + SDL_GetError());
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
bool HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT: return false;
        case SDL_DROPFILE: {
            // A tape dropped on the window of a tape being shown is shown next.
            std::string error;
            if (core.Session().Mode() == SESSION_PLAY &&
                !core.Session().Load(event.drop.file, &error))
                core.Warn(error);
            SDL_free(event.drop.file);
            return true;
        }
        case SDL_WINDOWEVENT:
            // A fullscreen window has no frame to fit; its windowed size is
            // kept for the way back.
            if (!shell.frameChecked && !IsFullscreen(shell.window) && FrameKnown(shell.window)) {
                shell.frameChecked = true;
                ApplyPlan(shell.window);
            }
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) return false;
            // SDL tells the releases of keys let go in another window itself.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                core.LoseFocus(shell.input.Mask());
            // A new size means a new window surface: fill it now rather than
            // show garbage until the next tick.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                graph.Refresh();
            }
            return true;
        default:
            switch (shell.input.HandleEvent(event)) {
                case INPUT_KEYS: core.Keys(shell.input.Mask()); break;
                case INPUT_FULLSCREEN: ToggleFullscreen(); break;
                case INPUT_PAUSE:
                    core.PauseKey(shell.input.Mask());
                    // A whole tick from now, not at once after the pause.
                    shell.due = SDL_GetTicks64() + TICK_MS;
                    break;
                case INPUT_ESCAPE: return core.EscapeKey() != SHELL_QUIT;
                case INPUT_MUTE: core.MuteKey(); break;
                case INPUT_ACTION:
                    core.ActionKey(shell.input.Action(), shell.input.Mask());
                    // Stepped, seeked or slowed: the next tick a whole one from now.
                    shell.due = SDL_GetTicks64() + TICK_MS;
                    break;
                default: break;
            }
            return true;
    }
}

// While idle the loop sleeps on the X connection itself, not in
// SDL_WaitEvent: SDL wakes its own wait by sending the window a message over
// a second connection to the server whenever an event is queued during it,
// and a message the server takes after the window's destruction is answered
// with a BadWindow that ends the process. A poll sends nothing. It looks
// once a second all the same, so that a pad plugged in meanwhile is found.
Display* xDisplay = nullptr;  // null when not on X11: SDL_WaitEvent then
constexpr int IDLE_LOOK_MS = 1000;

void FindXConnection(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11)
        xDisplay = info.info.x11.display;
}

// Waits for the next event; false when the game is to end.
bool WaitForEvent() {
    SDL_Event event;
    if (SDL_PollEvent(&event)) return HandleEvent(event);
    if (xDisplay == nullptr) return SDL_WaitEvent(&event) == 0 || HandleEvent(event);
    // The poll above took all that Xlib had read; what comes next arrives on
    // its socket. A signal (SDL's quit on Ctrl+C) ends the wait too.
    if (XEventsQueued(xDisplay, QueuedAlready) == 0) {
        pollfd connection = {ConnectionNumber(xDisplay), POLLIN, 0};
        poll(&connection, 1, IDLE_LOOK_MS);
    }
    return true;
}

int Fail(const char* what) {
    core.Warn(std::string(what) + ": " + SDL_GetError());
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

}  // namespace

int main(int argc, char** argv) {
    const int started =
        core.Start(argc, argv, XdgConfigPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")));
    if (started >= 0) return started;
    LoadBuiltInSounds();

    // The window's own surface, not a GL renderer: without a GPU the
    // software GL path costs many times the CPU for the same picture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SHELL_SUBSYSTEMS) != 0) return Fail("cannot open a display for the game window");
    if (!HasDisplay()) {
        core.Warn("cannot open a display for the game window: none found");
        return 1;
    }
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
    shell.input.SetBindings(core.Settings().bindings);
    ApplyPlan(window);
    SDL_ShowWindow(window);
    // Most window managers tell the size of their frame only once the window
    // is up; until then the size was chosen as if there were none.
    shell.window = window;
    shell.frameChecked = FrameKnown(window);
    if (shell.frameChecked) ApplyPlan(window);

    if (!graph.Init(window)) return Fail("cannot create the back buffer");
    if (core.Settings().fullscreen) ToggleFullscreen();
    SoundSetLowLatency(core.Settings().lowSoundLatency);
    core.Open(DesktopLanguage());

    // The game reads keys, never characters.
    SDL_StopTextInput();

    // The tick runs here, on the game thread, so it can never overlap a key.
    // While it runs, nothing changes the world between ticks, so events
    // handled just before the next tick instead of at once lose nothing.
    FindXConnection(window);
    if (core.Timed()) {
        // As fast as it goes, through the same frames and presentation.
        const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        core.RunTimed(
            [] {
                SDL_Event event;
                bool running = true;
                while (running && SDL_PollEvent(&event))
                    running = HandleEvent(event);
                return running;
            },
            [frequency] { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency; });
    } else {
        // The help screen at once, rather than a blank window until the first tick.
        core.FirstFrame();
    }
    shell.due = SDL_GetTicks64() + TICK_MS;
    for (bool running = !core.Timed(); running;) {
        SDL_Event event;
        while (running && SDL_PollEvent(&event))
            running = HandleEvent(event);
        if (!running) break;
        const Uint64 now = SDL_GetTicks64();
        if (core.Idle()) {
            // Nothing runs until an event comes. With a pad plugged in, SDL's
            // own wait looks for pad events every millisecond; a look every
            // tick costs less and answers a button within one.
            if (SDL_NumJoysticks() > 0)
                SDL_Delay(static_cast<Uint32>(TICK_MS));
            else
                running = WaitForEvent();
        } else if (now >= shell.due) {
            shell.due = NextTick(shell.due, now);
            // Fast forward held plays a tape at four times its speed.
            core.Tick(shell.input.Held(ACTION_FAST), shell.input.Held(ACTION_REWIND),
                      shell.input.Mask());
        } else {
            SDL_Delay(static_cast<Uint32>(shell.due - now));
        }
    }

    // The window as it was left, for the next start.
    const bool full = IsFullscreen(window);
    int w = shell.windowedW, h = shell.windowedH;
    if (!full) SDL_GetWindowSize(window, &w, &h);
    const int status = core.Finish(true, w, h);

    graph.Release();
    shell.input.ClosePads();
    if (padsUp) SDL_QuitSubSystem(PAD_SUBSYSTEMS);
    SDL_DestroyWindow(window);
    // Not SDL_Quit: the sound device is closed later, by its own destructor.
    SDL_QuitSubSystem(SHELL_SUBSYSTEMS);
    return status;
}
