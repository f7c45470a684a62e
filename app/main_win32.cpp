// The Win32 shell: its window, its timer and its keys. The window opens at
// the scale the settings ask for (shrunk to the desktop), as it was left, or
// at the largest whole scale that fits; it can be resized and shows the
// largest whole scale of the picture that fits, centred on black. F11 and
// Alt+Enter switch to a borderless window over the whole monitor and back.
// Messages go to the console the game was started from, if any; errors
// without one to a message box.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/helptext.h"
#include "app/shell_core.h"
#include "core/keys.h"
#include "graphics/present_win32.h"
#include "sound/device.h"
#include "sound/resources.h"

namespace {

const char WINDOW_CLASS[] = "BimloWnd";
const char WINDOW_TITLE[] = "Tavrona";
constexpr UINT_PTR TICK_TIMER = 1;
constexpr DWORD WINDOWED_STYLE = WS_OVERLAPPEDWINDOW;
constexpr DWORD FULLSCREEN_STYLE = WS_POPUP;

bool hasConsole = false;

// A GUI program has no console of its own. Output already sent somewhere
// (a pipe, a file) stays there; else the console of whoever started it.
void FindConsole() {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    const bool redirected = out != nullptr && out != INVALID_HANDLE_VALUE && err != nullptr &&
                            err != INVALID_HANDLE_VALUE;
    if (redirected) {
        hasConsole = true;
        return;
    }
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    hasConsole = true;
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
}

void Say(bool error, const std::string& text) {
    FILE* to = error ? stderr : stdout;
    if (hasConsole) {
        std::fputs(text.c_str(), to);
        std::fflush(to);
    } else if (error) {
        MessageBoxA(nullptr, text.c_str(), WINDOW_TITLE, MB_OK | MB_ICONERROR);
    }
}

// The singletons live in the core. The mixer's own buffer lives in the sound
// library, which is linked after this file; the mingw start-up code runs the
// constructors of later objects first, so that buffer is built before the
// core and freed after it.
// The player's folder under AppData, then the `levels` folder the zip
// unpacks beside the exe.
std::vector<LEVELSFOLDER> FindLevelsFolders() {
    const char* appData = std::getenv("APPDATA");
    std::string user;
    if (appData != nullptr && appData[0] != '\0') user = std::string(appData) + "\\Tavrona\\levels";
    std::vector<std::string> installed;
    char exe[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, exe, MAX_PATH);
    if (n > 0 && n < MAX_PATH) {
        std::string dir(exe, n);
        const size_t slash = dir.find_last_of("\\/");
        if (slash != std::string::npos) installed.push_back(dir.substr(0, slash) + "\\levels");
    }
    return LevelsFolders(user, installed);
}
// What this shell's help names: no gamepad here.
constexpr unsigned WIN32_HELP = OFFER_MUTE_KEYS | OFFER_FULLSCREEN_KEYS | OFFER_ALT_ENTER |
                                OFFER_QUIT | OFFER_PRACTICE | OFFER_TAPE_KEYS | OFFER_TIMER_KEYS |
                                OFFER_STATE_KEYS;

CShellCore core({SHELL_WIN32, Say, SoundSetVolume, SoundSetPaused, WIN32_HELP,
                 FindLevelsFolders()});

// What the window procedure keeps between messages.
struct SHELLSTATE {
    HWND hwnd = nullptr;
    bool fullscreen = false;
    WINDOWPLACEMENT windowed = {};  // where the window was before it went fullscreen
    int clientW = VIEW_WIDTH;       // the last windowed client size, for the next start
    int clientH = VIEW_HEIGHT;
    // Keys the shell took (Enter of Alt+Enter, F11, P ...): the game does not
    // see them held until they go up.
    bool taken[256] = {};
};
SHELLSTATE shell;

bool IsDown(const KEYNAME& key, void*) {
    return key.vk >= 0 && key.vk < 256 && !shell.taken[key.vk] && GetKeyState(key.vk) < 0;
}

// GetKeyState, not the raw keyboard, so the mask matches the message being
// handled.
int ReadKeyMask() {
    return MaskFromHeld(core.Settings().bindings, IsDown, nullptr);
}

bool Bound(int action, WPARAM vk) {
    for (int k : core.Settings().bindings.keys[action])
        if (KeyNames()[k].vk == static_cast<int>(vk)) return true;
    return false;
}

// The frame a client area of w x h needs in `style`.
RECT FrameFor(DWORD style, int w, int h) {
    RECT r = {0, 0, w, h};
    AdjustWindowRectEx(&r, style, FALSE, 0);
    return r;
}

MONITORINFO MonitorOf(HWND hwnd) {
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    GetMonitorInfoA(MonitorFromWindow(hwnd, MONITOR_DEFAULTTOPRIMARY), &info);
    return info;
}

// The window's size from the settings, centred in the monitor's work area.
void PlaceWindow(HWND hwnd) {
    const RECT work = MonitorOf(hwnd).rcWork;
    const RECT none = FrameFor(WINDOWED_STYLE, 0, 0);
    const int frameW = none.right - none.left, frameH = none.bottom - none.top;
    const WINDOWPLAN plan =
        PlanWindow(core.Settings(), core.ScaleOnCommandLine(), work.right - work.left - frameW,
                   work.bottom - work.top - frameH);
    core.GaveSize(plan.w, plan.h);
    const int w = plan.w + frameW, h = plan.h + frameH;
    SetWindowPos(hwnd, nullptr, work.left + (work.right - work.left - w) / 2,
                 work.top + (work.bottom - work.top - h) / 2, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

// A borderless window over the whole monitor, and back to the window as it was.
void ToggleFullscreen() {
    HWND hwnd = shell.hwnd;
    if (!shell.fullscreen) {
        shell.windowed.length = sizeof shell.windowed;
        GetWindowPlacement(hwnd, &shell.windowed);
        const RECT screen = MonitorOf(hwnd).rcMonitor;
        // Before the move, whose WM_SIZE must not be kept as the window's size.
        shell.fullscreen = true;
        SetWindowLongPtrA(hwnd, GWL_STYLE, FULLSCREEN_STYLE | WS_VISIBLE);
        SetWindowPos(hwnd, HWND_TOP, screen.left, screen.top, screen.right - screen.left,
                     screen.bottom - screen.top, SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    } else {
        shell.fullscreen = false;
        SetWindowLongPtrA(hwnd, GWL_STYLE, WINDOWED_STYLE | WS_VISIBLE);
        SetWindowPlacement(hwnd, &shell.windowed);
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}

bool ActionHeld(int action) {
    for (int k : core.Settings().bindings.keys[action]) {
        const int vk = KeyNames()[k].vk;
        if (vk > 0 && vk < 256 && GetKeyState(vk) < 0) return true;
    }
    return false;
}

// One tick of the clock; fast forward held plays a tape at four times its speed.
void Tick() {
    core.Tick(ActionHeld(ACTION_FAST), ActionHeld(ACTION_REWIND), ReadKeyMask());
    const std::string failure = SoundTakeFailure();
    if (!failure.empty()) core.Warn(failure);
}

// The shell's own keys; false for a key the game is to see. A key the shell
// takes stays out of the game's mask until it goes up.
bool ShellKey(HWND hwnd, UINT message, WPARAM vk, LPARAM lParam) {
    const bool first = (lParam & (1L << 30)) == 0;
    const bool alt = (lParam & (1L << 29)) != 0;
    if (message == WM_SYSKEYDOWN && !(vk == VK_RETURN && alt)) return false;
    const bool pauseKey = Bound(ACTION_PAUSE, vk), muteKey = Bound(ACTION_MUTE, vk);
    const bool fullKey = Bound(ACTION_FULLSCREEN, vk) || (vk == VK_RETURN && alt);
    int practice = -1;
    for (int a = ACTION_SLOW; a < ACTION_COUNT; ++a)
        if (Bound(a, vk)) practice = a;
    if (vk != VK_ESCAPE && !pauseKey && !muteKey && !fullKey && practice < 0) return false;
    if (vk < 256) shell.taken[vk] = true;
    if (practice >= 0) {
        // Step and seek go on as the key repeats; fast forward and rewind
        // are read at each tick; the others act once a press.
        const bool repeats = practice == ACTION_STEP || practice == ACTION_SEEK_BACK ||
                             practice == ACTION_SEEK_FORWARD;
        if (practice != ACTION_FAST && practice != ACTION_REWIND && (first || repeats))
            core.ActionKey(practice, ReadKeyMask());
        return true;
    }
    if (!first) return true;
    if (fullKey) {
        ToggleFullscreen();
    } else if (vk == VK_ESCAPE) {
        if (core.EscapeKey() == SHELL_QUIT) PostMessageA(hwnd, WM_CLOSE, 0, 0);
    } else if (pauseKey) {
        core.PauseKey(ReadKeyMask());
    } else {
        core.MuteKey();
    }
    return true;
}

LRESULT CALLBACK WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            // No DestroyWindow: the loop ends and the process goes with it.
            PostQuitMessage(0);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT client;
            GetClientRect(hwnd, &client);
            // Always the whole buffer, whatever was invalidated.
            PresentView(core.parts.graph, dc, client.right, client.bottom);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_SIZE:
            if (wParam != SIZE_MINIMIZED && !shell.fullscreen) {
                shell.clientW = LOWORD(lParam);
                shell.clientH = HIWORD(lParam);
            }
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
        case WM_GETMINMAXINFO: {
            // Never smaller than the picture at scale 1.
            const RECT r = FrameFor(WINDOWED_STYLE, VIEW_WIDTH, VIEW_HEIGHT);
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            info->ptMinTrackSize.x = r.right - r.left;
            info->ptMinTrackSize.y = r.bottom - r.top;
            return 0;
        }
        case WM_TIMER: Tick(); return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (ShellKey(hwnd, message, wParam, lParam)) return 0;
            if (message == WM_SYSKEYDOWN) return DefWindowProcA(hwnd, message, wParam, lParam);
            // A key pressed anew (not a repeat) is the game's, even if the
            // shell took it last time and it went up in another window.
            if (wParam < 256 && (lParam & (1L << 30)) == 0) shell.taken[wParam] = false;
            core.Keys(ReadKeyMask());
            return 0;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (wParam < 256 && (lParam & (1L << 30)) == 0) shell.taken[wParam] = false;
            core.Keys(ReadKeyMask());
            if (message == WM_SYSKEYUP) return DefWindowProcA(hwnd, message, wParam, lParam);
            return 0;
        // A key let go in another window never sends its WM_KEYUP here: every
        // key goes when the focus leaves, or a held arrow keeps the hero running.
        case WM_KILLFOCUS:
            for (bool& key : shell.taken)
                key = false;
            core.LoseFocus(0);
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) core.LoseFocus(0);
            return DefWindowProcA(hwnd, message, wParam, lParam);
        default: return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

void LoadSounds(HINSTANCE instance) {
    for (int i = 0; i < MUSIC_COUNT + EFFECT_COUNT; ++i) {
        SOUNDENTRY entry = {nullptr, 0};
        HRSRC res = FindResourceA(instance, soundNames[i], "WAVE");
        if (res != nullptr) {
            const DWORD size = SizeofResource(instance, res);
            HGLOBAL handle = LoadResource(instance, res);
            const void* data = handle != nullptr ? LockResource(handle) : nullptr;
            if (data != nullptr && size > 0) {
                entry.data = static_cast<const uint8_t*>(data);
                entry.size = static_cast<int32_t>(size);
            }
        }
        if (i < MUSIC_COUNT) {
            musicTable[i] = entry;
        } else {
            effectTable[i - MUSIC_COUNT] = entry;
        }
    }
}

std::string DesktopLanguage() {
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE ? "zh" : "en";
}

std::string SettingsPath() {
    const char* appData = std::getenv("APPDATA");
    if (appData == nullptr || appData[0] == '\0') return std::string();
    return std::string(appData) + "\\Tavrona\\tavrona.cfg";
}

int Fail(const char* reason) {
    core.Warn(reason);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    FindConsole();
    const int started = core.Start(argc, argv, SettingsPath());
    if (started >= 0) return started;

    HINSTANCE instance = GetModuleHandleA(nullptr);
    LoadSounds(instance);

    WNDCLASSA wc = {};
    wc.style = 0;
    wc.lpfnWndProc = WndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, "TAVRONA");  // tavrona.rc
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // Paints nothing, so the client area is never flashed with a colour.
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    wc.lpszClassName = WINDOW_CLASS;
    RegisterClassA(&wc);

    HWND hwnd =
        CreateWindowExA(0, WINDOW_CLASS, WINDOW_TITLE, WINDOWED_STYLE, CW_USEDEFAULT, CW_USEDEFAULT,
                        VIEW_WIDTH, VIEW_HEIGHT, nullptr, nullptr, instance, nullptr);
    if (hwnd == nullptr) return Fail("the game window could not be created");
    shell.hwnd = hwnd;
    PlaceWindow(hwnd);
    if (!core.parts.graph.Init(hwnd)) return Fail("the back buffer could not be created");
    if (core.Settings().fullscreen) ToggleFullscreen();
    ShowWindow(hwnd, SW_SHOW);
    core.Open(DesktopLanguage());

    if (core.Timed()) {
        // As fast as it goes, through the same frames and paints.
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        core.RunTimed(
            [] {
                MSG msg;
                bool running = true;
                while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                    if (msg.message == WM_QUIT) running = false;
                    DispatchMessageA(&msg);
                }
                return running;
            },
            [frequency] {
                LARGE_INTEGER now;
                QueryPerformanceCounter(&now);
                return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
            });
    } else {
        core.FirstFrame();
        SetTimer(hwnd, TICK_TIMER, TICK_MS, nullptr);
        // No TranslateMessage: the game reads key state, never characters.
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0)
            DispatchMessageA(&msg);
    }
    const int status = core.Finish(true, shell.clientW, shell.clientH);
    core.parts.graph.Release();
    return status;
}
