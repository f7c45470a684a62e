// The Win32 shell: loads the WAVE resources, opens the 288 x 256 window,
// wires the singletons and runs the 50 ms tick from the message loop.
#include <windows.h>

#include "core/control.h"
#include "core/keys.h"
#include "core/wire.h"
#include "graphics/graph.h"
#include "graphics/graphman.h"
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

const char WINDOW_CLASS[] = "BimloWnd";
const char WINDOW_TITLE[] = "Tavrona";
constexpr UINT_PTR TICK_TIMER = 1;

// GetKeyState, not the raw keyboard, so the mask matches the message being
// handled.
int ReadKeyMask() {
    static const struct {
        int vk;
        int bit;
    } keys[] = {{VK_UP, KEY_UP}, {VK_DOWN, KEY_DOWN}, {VK_LEFT, KEY_LEFT},   {VK_RIGHT, KEY_RIGHT},
                {'W', KEY_JUMP}, {'Q', KEY_FIRE},     {VK_RETURN, KEY_START}};
    int mask = 0;
    for (const auto& k : keys) {
        if (GetKeyState(k.vk) < 0) mask |= k.bit;
    }
    return mask;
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
        case WM_TIMER: control.OnTimer(); return 0;
        case WM_KEYDOWN:
        case WM_KEYUP: control.OnKeys(ReadKeyMask()); return 0;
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

int Fail(const char* reason) {
    MessageBoxA(nullptr, reason, WINDOW_TITLE, MB_OK | MB_ICONERROR);
    return 1;
}

}  // namespace

int main(int, char**) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    LoadSounds(instance);

    WNDCLASSA wc = {};
    wc.style = 0;
    wc.lpfnWndProc = WndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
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

    WireSingletons(&graph, &graphMan, &sound, &soundMan, &control, &game);
    sound.Open();  // no audio device: the game simply runs silent

    SetTimer(hwnd, TICK_TIMER, TICK_MS, nullptr);

    // No TranslateMessage: the game reads key state, never characters.
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0)
        DispatchMessageA(&msg);

    graph.Release();
    return 0;
}
