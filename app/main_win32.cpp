// The Win32 shell: reads the command line and the settings file, loads the
// WAVE resources, opens the 288 x 256 window, wires the singletons and runs
// the 50 ms tick from the message loop. P pauses, M mutes, Escape pauses and,
// paused, quits. Messages go to the console the game was started from, if
// any; errors without one to a message box.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/helptext.h"
#include "app/options.h"
#include "app/pause.h"
#include "app/session.h"
#include "app/settings.h"
#include "core/control.h"
#include "core/keys.h"
#include "core/wire.h"
#include "graphics/graph.h"
#include "graphics/graphman.h"
#include "sound/device.h"
#include "sound/sound.h"
#include "sound/soundman.h"
#include "world/game.h"

namespace {

// Defined in this order on purpose: destruction runs backwards, so the world
// goes first and the sound device is closed before anything it mixes from.
// The mixer's own buffer lives in the sound library, which is linked after
// this file; the mingw start-up code runs the constructors of later objects
// first, so that buffer is built before these and freed after them.
CGraph graph;
CGraphMan graphMan;
CSound sound;
CSoundMan soundMan;
CControl control;
CGame game;

// What this shell's help names: no gamepad here.
constexpr unsigned WIN32_HELP =
    OFFER_MUTE_KEYS | OFFER_FULLSCREEN_KEYS | OFFER_ALT_ENTER | OFFER_QUIT;

std::string DesktopLanguage();

const char WINDOW_CLASS[] = "BimloWnd";
const char WINDOW_TITLE[] = "Tavrona";
constexpr UINT_PTR TICK_TIMER = 1;

const char PROGRAM[] = "tavrona";

// What the window procedure keeps between messages.
struct SHELLSTATE {
    SETTINGS settings;
    bool muted = false;
    CPauseOverlay pause;
    CSession* session = nullptr;
};
SHELLSTATE shell;

bool IsDown(const KEYNAME& key, void*) {
    return GetKeyState(key.vk) < 0;
}

// GetKeyState, not the raw keyboard, so the mask matches the message being
// handled.
int ReadKeyMask() {
    return MaskFromHeld(shell.settings.bindings, IsDown, nullptr);
}

bool Bound(int action, WPARAM vk) {
    for (int k : shell.settings.bindings.keys[action])
        if (KeyNames()[k].vk == static_cast<int>(vk)) return true;
    return false;
}

// Every key mask the controller gets goes through here.
void SendKeys(int mask) {
    shell.session->PlayerKeys(mask);
}

void ApplyVolume() {
    SoundSetVolume(shell.muted ? 0 : shell.settings.volume);
}

void Pause() {
    if (shell.pause.Shown()) return;
    SoundSetPaused(true);
    shell.pause.Show(graph, PauseText(HelpInChinese(shell.settings.language, DesktopLanguage()),
                                      shell.settings.bindings, WIN32_HELP));
}

// Keys pressed or let go while paused reached no one; the controller now
// gets the keys as they are, once.
void GoOn() {
    if (!shell.pause.Shown()) return;
    shell.pause.Hide(graph);
    SoundSetPaused(false);
    const int mask = ReadKeyMask();
    if (mask != shell.session->SentKeys()) SendKeys(mask);
}

// A key let go in another window never sends its WM_KEYUP here: let every
// key go when the focus leaves, or a held arrow keeps the hero running.
void LoseFocus() {
    if (shell.settings.pauseOnFocusLoss) Pause();
    if (!shell.pause.Shown() && shell.session->SentKeys() != 0) SendKeys(0);
}

void Warn(const std::string& what);

// One tick of the clock; Tab held plays a tape at four times its speed.
void Tick() {
    const bool fast = shell.session->Mode() == SESSION_PLAY && GetKeyState(VK_TAB) < 0;
    shell.session->Tick(fast ? 4 : 1);
    const std::string message = shell.session->TakeMessage();
    if (!message.empty()) Warn(message);
}

// The shell's own keys; false for a key the game is to see.
bool ShellKey(HWND hwnd, UINT message, WPARAM vk, LPARAM lParam) {
    const bool first = message == WM_KEYDOWN && (lParam & (1L << 30)) == 0;
    const bool pauseKey = Bound(ACTION_PAUSE, vk), muteKey = Bound(ACTION_MUTE, vk);
    if (vk != VK_ESCAPE && !pauseKey && !muteKey) return false;
    if (!first) return true;
    if (vk == VK_ESCAPE && shell.pause.Shown()) {
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
    } else if (vk == VK_ESCAPE) {
        Pause();
    } else if (pauseKey) {
        if (shell.pause.Shown()) {
            GoOn();
        } else {
            Pause();
        }
    } else {
        shell.muted = !shell.muted;
        ApplyVolume();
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
            // Always the whole buffer, whatever was invalidated.
            BitBlt(dc, 0, 0, VIEW_WIDTH, VIEW_HEIGHT, static_cast<HDC>(graph.GetMemDC()), 0, 0,
                   SRCCOPY);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_TIMER:
            if (!shell.pause.Shown()) Tick();
            return 0;
        case WM_KEYDOWN:
        case WM_KEYUP:
            if (ShellKey(hwnd, message, wParam, lParam) || shell.pause.Shown()) return 0;
            SendKeys(ReadKeyMask());
            return 0;
        case WM_KILLFOCUS: LoseFocus(); return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) LoseFocus();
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

void Say(FILE* to, const std::string& text) {
    if (hasConsole) {
        std::fputs(text.c_str(), to);
        std::fflush(to);
    } else if (to == stderr) {
        MessageBoxA(nullptr, text.c_str(), WINDOW_TITLE, MB_OK | MB_ICONERROR);
    }
}

void Warn(const std::string& what) {
    Say(stderr, std::string(PROGRAM) + ": " + what + "\n");
}

int Fail(const char* reason) {
    Say(stderr, std::string("tavrona: ") + reason + "\n");
    return 1;
}

std::string DesktopLanguage() {
    return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE ? "zh" : "en";
}

}  // namespace

int main(int argc, char** argv) {
    FindConsole();
    OPTIONS options;
    std::string out, err;
    const int parsed =
        ParseCommandLine(argc, argv, "%APPDATA%\\Tavrona\\tavrona.cfg", &options, &out, &err);
    if (parsed >= 0) {
        Say(stdout, out);
        Say(stderr, err);
        return parsed;
    }
    const char* appData = std::getenv("APPDATA");
    const std::string configPath = !options.config.empty() ? options.config
                                   : appData != nullptr && appData[0] != '\0'
                                       ? std::string(appData) + "\\Tavrona\\tavrona.cfg"
                                       : std::string();
    bool keepSettings = false;
    std::vector<std::string> notes;
    const bool settingsRead =
        LoadSettings(options, configPath, &shell.settings, &keepSettings, &notes);
    for (const std::string& note : notes)
        Warn(note);
    if (!settingsRead) return 2;
    CSession session(control, graphMan, soundMan, game);
    shell.session = &session;
    std::string error;
    if (!session.Start(options, &error)) {
        Warn(error);
        return 2;
    }
    const bool timedemo = session.Mode() == SESSION_TIMEDEMO;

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
        CreateWindowExA(0, WINDOW_CLASS, WINDOW_TITLE, WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT,
                        VIEW_WIDTH, VIEW_HEIGHT, nullptr, nullptr, instance, nullptr);
    if (hwnd == nullptr) return Fail("The game window could not be created.");

    // The size passed above is the outer frame; grow it by whatever the
    // caption and borders took so that the client area is exactly the view.
    RECT client;
    GetClientRect(hwnd, &client);
    SetWindowPos(hwnd, nullptr, 0, 0, VIEW_WIDTH + (VIEW_WIDTH - client.right),
                 VIEW_HEIGHT + (VIEW_HEIGHT - client.bottom), SWP_NOMOVE | SWP_NOZORDER);
    ShowWindow(hwnd, SW_SHOW);

    if (!graph.Init(hwnd)) return Fail("The back buffer could not be created.");

    WireSingletons(&graph, &graphMan, &sound, &soundMan, &control, &session.World());
    graphMan.SetHelpText(HelpScreen(HelpInChinese(shell.settings.language, DesktopLanguage()),
                                    shell.settings.bindings, WIN32_HELP));
    if (!sound.Open()) Warn("no sound device, playing silent");
    // A timed tape is heard not at all.
    shell.muted = shell.settings.mute || timedemo;
    ApplyVolume();

    if (timedemo) {
        // As fast as it goes, through the same frames and paints.
        LARGE_INTEGER frequency, start, before, after;
        QueryPerformanceFrequency(&frequency);
        QueryPerformanceCounter(&start);
        after = start;
        LONGLONG slowest = 0;
        bool running = true;
        while (running && !session.Done()) {
            QueryPerformanceCounter(&before);
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT) running = false;
                DispatchMessageA(&msg);
            }
            if (running && !shell.pause.Shown()) Tick();
            QueryPerformanceCounter(&after);
            if (after.QuadPart - before.QuadPart > slowest)
                slowest = after.QuadPart - before.QuadPart;
        }
        const double seconds =
            static_cast<double>(after.QuadPart - start.QuadPart) / frequency.QuadPart;
        char line[160];
        std::snprintf(line, sizeof line,
                      "timedemo: %lld ticks in %.2f s, %.1f ticks/s, slowest frame %.1f ms\n",
                      static_cast<long long>(session.Ticks()), seconds,
                      seconds > 0 ? session.Ticks() / seconds : 0.0,
                      1000.0 * static_cast<double>(slowest) / frequency.QuadPart);
        Say(stdout, line);
    } else {
        SetTimer(hwnd, TICK_TIMER, TICK_MS, nullptr);
        // No TranslateMessage: the game reads key state, never characters.
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0)
            DispatchMessageA(&msg);
    }
    if (!session.Finish(&error)) Warn(error);

    graph.Release();
    return 0;
}
