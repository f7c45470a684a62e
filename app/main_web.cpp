// The browser shell: the six singletons in a WebAssembly module that the page
// (web/tavrona.js) drives through the exports below. The page owns the clock,
// the canvas, the audio and the input devices; the module owns everything the
// game sees: the key mask, the pads, the tick and the mix. The tape page plays
// a tape here at full speed and builds the same trace as tavrona-replay.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/bindings.h"
#include "app/ghost.h"
#include "app/helptext.h"
#include "app/key_queue.h"
#include "app/padmask.h"
#include "app/pause.h"
#include "app/practice.h"
#include "app/settings.h"
#include "app/splits.h"
#include "core/control.h"
#include "core/keys.h"
#include "core/snapshot.h"
#include "core/wire.h"
#include "graphics/graph.h"
#include "graphics/graphman.h"
#include "objects/object.h"
#include "sound/resources.h"
#include "sound/sound.h"
#include "sound/soundman.h"
#include "tape/savestate.h"
#include "tape/tape.h"
#include "tape/tape_facts.h"
#include "tape/tape_runner.h"
#include "tape/tape_writer.h"
#include "tape/trace.h"
#include "world/checksum.h"
#include "world/game.h"
#include "world/levelpack.h"

#define TAVRONA_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace {

// The same singletons as every other shell, wired alike.
SINGLETONS parts;
CGraph& graph = parts.graph;
CGraphMan& graphMan = parts.graphMan;
CSound& sound = parts.sound;
CControl& control = parts.control;
CGame& game = parts.game;

// Where the page puts bytes for the module (a key code, a tape), with a NUL
// after them for the strings; a tape is taken by its length, NULs and all.
std::vector<char> inbox;
size_t inboxSize = 0;
// What the module hands back: the trace, the end line or an error; `text`
// is what tav_text and the settings' exports return last.
std::string trace, endLine, tapeError, text;
std::vector<std::string> settingWarnings;

// KeyboardEvent.code, the physical key, by USB HID usage: the same keys
// as the settings file names, so the page reads the desktop's bindings.
const struct {
    const char* code;
    int usage;
} keyCodes[] = {
    {"Enter", 40},
    {"Escape", 41},
    {"Backspace", 42},
    {"Tab", 43},
    {"Space", 44},
    {"Minus", 45},
    {"Equal", 46},
    {"BracketLeft", 47},
    {"BracketRight", 48},
    {"Backslash", 49},
    {"Semicolon", 51},
    {"Quote", 52},
    {"Backquote", 53},
    {"Comma", 54},
    {"Period", 55},
    {"Slash", 56},
    {"CapsLock", 57},
    {"PrintScreen", 70},
    {"ScrollLock", 71},
    {"Pause", 72},
    {"Insert", 73},
    {"Home", 74},
    {"PageUp", 75},
    {"Delete", 76},
    {"End", 77},
    {"PageDown", 78},
    {"ArrowRight", 79},
    {"ArrowLeft", 80},
    {"ArrowDown", 81},
    {"ArrowUp", 82},
    {"NumLock", 83},
    {"NumpadDivide", 84},
    {"NumpadMultiply", 85},
    {"NumpadSubtract", 86},
    {"NumpadAdd", 87},
    {"NumpadEnter", 88},
    {"NumpadDecimal", 99},
    {"ControlLeft", 224},
    {"ShiftLeft", 225},
    {"AltLeft", 226},
    {"ControlRight", 228},
    {"ShiftRight", 229},
    {"AltRight", 230},
};

// The HID usage of a code; -1 for a key no setting can name.
int UsageOfCode(const char* code) {
    const std::string c = code;
    auto numbered = [&](const char* prefix, int from, int to) {
        const size_t n = std::strlen(prefix);
        if (c.compare(0, n, prefix) != 0 || c.size() == n) return -1;
        for (size_t i = n; i < c.size(); ++i)
            if (c[i] < '0' || c[i] > '9') return -1;
        const int v = std::atoi(c.c_str() + n);
        return v >= from && v <= to ? v : -1;
    };
    if (c.size() == 4 && c.compare(0, 3, "Key") == 0 && c[3] >= 'A' && c[3] <= 'Z')
        return 4 + (c[3] - 'A');
    if (c.size() == 6 && c.compare(0, 5, "Digit") == 0 && c[5] >= '0' && c[5] <= '9')
        return c[5] == '0' ? 39 : 29 + (c[5] - '0');
    if (const int f = numbered("F", 1, 12); f > 0) return 57 + f;
    if (const int k = numbered("Numpad", 0, 9); k >= 0) return k == 0 ? 98 : 88 + k;
    for (const auto& k : keyCodes) {
        if (c == k.code) return k.usage;
    }
    return -1;
}

// The player's settings: the browser keeps their text, read and checked as
// the desktop reads its file. The page pauses on a hidden tab unless told not to.
SETTINGS WebDefaults() {
    SETTINGS s = DefaultSettings();
    s.pauseOnFocusLoss = true;
    return s;
}
SETTINGS settings = WebDefaults();

// What holds which game keys: keyboard keys by HID usage, the on-screen pad
// by action, the gamepads in pads.
enum { SOURCE_KEYBOARD = 0, SOURCE_TOUCH, SOURCE_COUNT };
bool keyHeld[256] = {};
bool touchHeld[ACTION_COUNT] = {};
CPadSet pads;

// The Gamepad API's standard layout, button index by index, as the SDL port
// maps a controller's A, B, X, Y, Start and d-pad.
const struct {
    int index;
    int button;
} standardButtons[] = {
    {0, PAD_BUTTON_SOUTH},      {1, PAD_BUTTON_EAST},       {2, PAD_BUTTON_WEST},
    {3, PAD_BUTTON_NORTH},      {9, PAD_BUTTON_START},      {12, PAD_BUTTON_DPAD_UP},
    {13, PAD_BUTTON_DPAD_DOWN}, {14, PAD_BUTTON_DPAD_LEFT}, {15, PAD_BUTTON_DPAD_RIGHT},
};

bool paused = false;
long ticks = 0;

// A pack the page opened (a file, a link, the editor's test play); null while
// the built-in levels play. The name its messages give, and what the reader
// last said of a pack (tav_pack_check, tav_pack_play): its notes, one a
// line, and the name and SHA-256 of one that reads.
std::unique_ptr<LEVELPACK> openedPack;
std::string packFile = "pack", packNotes, packName, packSha;

// The timer in the picture's corner and its splits, as the desktop shells
// have them: the bests are the splits file's text, which the page keeps in
// the browser's storage.
int timerMode = TIMER_OFF;
CSplitBests bests;
std::unique_ptr<CRunTimer> timer;
std::vector<std::string> splitLines;  // made since the page last took them

void ShowTimer() {
    graphMan.SetCorner(timer ? timer->Text(timerMode) : "");
}

// A new timer on the game: after a load or a rewind it waits for the next
// game, so a practised run sets no bests.
void NewTimer() {
    timer = std::make_unique<CRunTimer>(
        game, PACKID{openedPack ? openedPack->name : "builtin", game.pack->sha256}, &bests);
    ShowTimer();
}

// The session as a tape of the pack being played (format 1 on the built-in levels), for the
// page's "Download tape" button: the lines the recorder writes, kept here, as a page has no
// files to write. A load or a rewind makes it the run as it ended up, marked assisted.
CTapeWriter session;

// Savestates and rewinding over the game played on the page, as the desktop
// has them; the page keeps the states in the browser's storage. A tape being
// watched is not the player's run: it is neither saved, loaded nor rewound.
CPractice practice;
bool rewinding = false;
bool tapeLoaded = false;  // the page plays a tape, not the player's keys

// Every tick the page runs, the tape page's and the bench's too, so that the
// bench times what a player's tick costs. Without draw the world steps alone,
// as tavrona-replay --verify steps it: the states never depend on the picture.
void PlayTick(bool draw = true) {
    if (draw)
        control.OnTimer();
    else
        game.Tick();
    ++ticks;
    session.AfterTick(game);
    if (practice.Begun() && !tapeLoaded) practice.AfterTick();
    if (!timer) return;
    timer->AfterTick();
    for (std::string& line : timer->TakeSplits())
        splitLines.push_back(std::move(line));
    ShowTimer();
}

// What the page honours besides the game's keys and pause: the player's
// mute, fullscreen, slow-motion, step and timer keys, Alt+Enter and pads;
// Escape only pauses, as a page cannot be quit.
constexpr unsigned WEB_HELP = OFFER_MUTE_KEYS | OFFER_FULLSCREEN_KEYS | OFFER_ALT_ENTER |
                              OFFER_GAMEPAD | OFFER_PRACTICE | OFFER_TIMER_KEYS | OFFER_STATE_KEYS;
// The shells' notice over a kept frame, in the help's language.
// Set with the help screen: the font's tables are not ready before main.
std::string pauseText;
CPauseOverlay pauseOverlay;

int Mask() {
    int mask = pads.Mask();
    mask |= MaskFromHeld(
        settings.bindings,
        [](const KEYNAME& key, void*) {
            return key.usage >= 0 && key.usage < 256 && keyHeld[key.usage];
        },
        nullptr);
    for (int a = 0; a < ACTION_COUNT; ++a) {
        if (touchHeld[a]) mask |= actions[a].keyBit;
    }
    return mask;
}

// The key masks the player made since the last tick, sent in order just
// before the next one, as the desktop's session sends them (app/key_queue.h).
CKeyQueue keys;

// A mask to the session's tape, the practice and the controller.
void Send(int mask) {
    session.Keys(game, mask);
    if (practice.Begun()) practice.Keys(mask);
    control.OnKeys(mask);
}

// Every change of the keys held is kept for the next tick; while the game is
// paused none is, and the keys as they are on resuming go.
void SendKeys() {
    if (!paused) keys.Change(Mask());
}

// Slow motion, as the desktop's; between the clock ticks that run the game
// the mix is silence, as a desktop's device is paused then.
CSlowMotion slowMotion;
bool mixQuiet = false;

// The tape being played by the tape page and the bench.
struct TAPEPLAY {
    std::unique_ptr<CTapeRunner> runner;
    std::string name = "tape";  // for its messages: the page gives its address
    bool trace = false;
    bool sound = false;
    bool draw = true;
    std::string mismatch;  // the first checkpoint the game disagreed with
    TAPE read;             // for its length and its facts
    std::unique_ptr<CTapeFacts> facts;
    int64_t ticks = 0;  // the tape's own, whatever the module ran before
    // The way here for a savestate's tape, as tavrona-replay keeps it: the
    // checkpoints of the state it went on from, then one every
    // TAPE_CHECK_EVERY ticks of this play.
    std::vector<TAPECHECK> checks;
} tape;

// With sound, the tape page hears what tavrona-replay --wav writes: the
// replay's device clock, two blocks in flight that start silent, each played
// block mixed again once tick N has ended N * 11025 / 20 samples in.
struct TAPESOUND {
    uint8_t blocks[2][SOUND_BLOCK_SIZE];
    int64_t played = 0;
    std::vector<uint8_t> heard;
} tapeSound;

// The device clock: the samples played by the end of the tick now.
int64_t SoundNow() {
    return static_cast<int64_t>(ticks) * SOUND_RATE / 20;
}

void HearTicks() {
    const int64_t now = SoundNow();
    while ((tapeSound.played + 1) * SOUND_BLOCK_SIZE <= now) {
        uint8_t* block = tapeSound.blocks[tapeSound.played % 2];
        tapeSound.heard.insert(tapeSound.heard.end(), block, block + SOUND_BLOCK_SIZE);
        sound.Mix(block, SOUND_BLOCK_SIZE);
        ++tapeSound.played;
    }
}

}  // namespace

// The help screen, drawn at once; the sounds come after (tav_sounds), so that
// the page shows its first picture before the synthesizer runs.
TAVRONA_EXPORT(tav_init) void TavInit() {
    graph.Init(nullptr);
    parts.Wire();
    NewTimer();
    practice.Begin(GAMEPARTS{&game, &control, &parts.soundMan, &graphMan}, &session, ticks);
    pauseText = PauseText(false, settings.bindings, WEB_HELP);
    graphMan.Draw();
}

// Makes the game's sounds; before the first sound is played.
TAVRONA_EXPORT(tav_sounds) void TavSounds() {
    LoadBuiltInSounds();
}

// The bytes of built-in sound `i` (in the list's order) and their count, for
// the page's check that they are the committed files'.
TAVRONA_EXPORT(tav_sound_data) const uint8_t* TavSoundData(int i) {
    if (i < 0 || i >= MUSIC_COUNT + EFFECT_COUNT) return nullptr;
    return i < MUSIC_COUNT ? musicTable[i].data : effectTable[i - MUSIC_COUNT].data;
}

TAVRONA_EXPORT(tav_sound_size) int TavSoundSize(int i) {
    if (i < 0 || i >= MUSIC_COUNT + EFFECT_COUNT) return 0;
    return i < MUSIC_COUNT ? musicTable[i].size : effectTable[i - MUSIC_COUNT].size;
}

namespace {

// The help screen for what the player last used: the bound keys, or the
// page's touch pad, or a gamepad. Only the lines of the controls change.
enum { HELP_KEYS = 0, HELP_TOUCH, HELP_PAD };
bool browserChinese = false;  // the browser's own language, for "auto"
int helpDevice = HELP_KEYS;

std::vector<HELPTEXT> PageHelp(bool chinese) {
    std::vector<HELPTEXT> keys = HelpScreen(chinese, settings.bindings, WEB_HELP);
    if (helpDevice == HELP_KEYS) return keys;
    // The pad's five lines stand where the default keys' screen has its
    // start, jump, fire, walk, pause and Escape lines, the credits below.
    std::vector<HELPTEXT> lines = HelpScreen(chinese, DefaultBindings(), 0);
    if (lines.size() < 7 || lines[6].text.compare(0, 3, "Esc") != 0) return keys;
    lines.erase(lines.begin() + 6);
    // The words in GBK, the font's double-byte characters, as the keys' screen has them.
    const std::string what[5] = {
        chinese ? "\xbf\xaa\xca\xbc" : "start",
        chinese ? "\xcc\xf8\xd4\xbe" : "jump",
        chinese ? "\xb7\xa2\xc9\xe4\xd7\xd3\xb5\xaf\xa1\xa2\xbc\xd3\xcb\xd9" : "fire, hold to run",
        chinese ? "\xd0\xd0\xd7\xdf" : "walk",
        chinese ? "\xd4\xdd\xcd\xa3" : "pause",
    };
    const char* names[5][2] = {
        {"Start", "Start"}, {"Jump", "A"}, {"Fire", "B, X"}, {"Pad arrows", "D-pad, stick"},
        {"Pause", "Back"},
    };
    const bool touch = helpDevice == HELP_TOUCH;
    for (int i = 0; i < 5; ++i)
        lines[1 + i].text = std::string(names[i][touch ? 0 : 1]) + ": " + what[i];
    return lines;
}

// Drawn at once only on the help screen: a game's frames are the tick's.
void ShowHelp() {
    const bool chinese = HelpInChinese(settings.language, browserChinese ? "zh" : "");
    std::vector<HELPTEXT> help = PageHelp(chinese);
    if (!IsBuiltInPack(*game.pack)) NamePackInHelp(&help, game.pack->name);
    graphMan.SetHelpText(std::move(help));
    pauseText = PauseText(chinese, settings.bindings, WEB_HELP);
    if (game.hero == nullptr) graphMan.Draw();
}

}  // namespace

// The help screen in the browser's language (1: Chinese) when the settings
// say auto, for device 0 (keys), 1 (the touch pad) or 2 (a gamepad). The tape
// pages never call it and keep the built-in lines, as the replay tool draws them.
TAVRONA_EXPORT(tav_help) void TavHelp(int chinese, int device) {
    browserChinese = chinese != 0;
    helpDevice = device >= HELP_KEYS && device <= HELP_PAD ? device : HELP_KEYS;
    ShowHelp();
}

TAVRONA_EXPORT(tav_inbox) char* TavInbox(int size) {
    inboxSize = size > 0 ? static_cast<size_t>(size) : 0;
    inbox.assign(inboxSize + 1, '\0');
    return inbox.data();
}

TAVRONA_EXPORT(tav_frame) void* TavFrame() {
    return graph.GetMemDC();
}

// A key of the page's keyboard, named by its KeyboardEvent.code in the
// inbox. Returns the actions bound to it, a bit per ACTION_*: the game's
// keys are taken here, the shell's (pause, mute, fullscreen) are the page's.
TAVRONA_EXPORT(tav_key) int TavKey(int down) {
    if (inbox.empty()) return 0;
    const int usage = UsageOfCode(inbox.data());
    if (usage < 0 || usage >= 256) return 0;
    const unsigned found = ActionsOfUsage(settings.bindings, usage);
    keyHeld[usage] = down != 0;
    SendKeys();
    return static_cast<int>(found);
}

// The shell's actions (no game key) bound to the key named in the inbox,
// holding nothing: a tape being watched takes no key of the player's, but
// the page's own keys still work.
TAVRONA_EXPORT(tav_key_actions) int TavKeyActions() {
    const int usage = inbox.empty() ? -1 : UsageOfCode(inbox.data());
    if (usage < 0 || usage >= 256) return 0;
    unsigned found = ActionsOfUsage(settings.bindings, usage);
    for (int a = 0; a < ACTION_COUNT; ++a)
        if (actions[a].keyBit != 0) found &= ~(1u << a);
    return static_cast<int>(found);
}

// A button of the on-screen pad, by action (ACTION_*): a game key is held
// while down is 1.
TAVRONA_EXPORT(tav_touch) void TavTouch(int action, int down) {
    if (action < 0 || action >= ACTION_COUNT) return;
    touchHeld[action] = down != 0;
    SendKeys();
}

// Every key of a source (0: keyboard, 1: touch pad) let go: the page lost
// the focus, or the finger left.
TAVRONA_EXPORT(tav_release) void TavRelease(int source) {
    if (source == SOURCE_KEYBOARD) {
        for (bool& key : keyHeld)
            key = false;
    } else if (source == SOURCE_TOUCH) {
        for (bool& key : touchHeld)
            key = false;
    }
    SendKeys();
}

// The settings' text from the browser's storage, in the inbox, read over
// the page's defaults. Returns how many lines were refused; their warnings,
// one a line, are then in tav_text(6).
TAVRONA_EXPORT(tav_settings_read) int TavSettingsRead() {
    settings = WebDefaults();
    settingWarnings.clear();
    const std::string text(inbox.data(), inbox.empty() ? 0 : inboxSize);
    ReadConfigText(text, "settings", &settings, &settingWarnings);
    timerMode = settings.timer;
    ShowTimer();
    for (bool& key : keyHeld)
        key = false;
    SendKeys();
    ShowHelp();
    return static_cast<int>(settingWarnings.size());
}

// One setting's value as the settings file writes it, named in the inbox;
// empty for no such setting.
TAVRONA_EXPORT(tav_setting_get) const char* TavSettingGet() {
    const SETTINGDEF* d = FindSetting(inbox.empty() ? "" : inbox.data());
    text = d != nullptr ? d->format(settings, d->arg) : std::string();
    return text.c_str();
}

// "name=value" in the inbox, checked as a line of the settings file is.
// Returns nothing when taken, else why not (the settings unchanged).
TAVRONA_EXPORT(tav_setting_set) const char* TavSettingSet() {
    const std::string line = inbox.empty() ? "" : inbox.data();
    const size_t eq = line.find('=');
    std::string why;
    SETTINGS changed = settings;
    const std::string name = Trim(line.substr(0, eq));
    if (eq == std::string::npos || !ApplySetting(&changed, name, Trim(line.substr(eq + 1)), &why)) {
        text = why.empty() ? "not a 'name = value' line" : why;
        return text.c_str();
    }
    // A key does one thing only, as the desktop refuses on reading its file.
    for (int a = 0; a < ACTION_COUNT; ++a) {
        if (name != actions[a].name) continue;
        for (int other = 0; other < ACTION_COUNT; ++other) {
            for (int k : changed.bindings.keys[a]) {
                const auto& keys = changed.bindings.keys[other];
                if (other != a && std::find(keys.begin(), keys.end(), k) != keys.end()) {
                    text = KeyNames()[k].name + " is bound to " + actions[other].name + " already";
                    return text.c_str();
                }
            }
        }
    }
    // The timer as the setting now says, for a change made in the panel.
    if (changed.timer != settings.timer) {
        timerMode = changed.timer;
        ShowTimer();
    }
    settings = changed;
    text.clear();
    SendKeys();
    ShowHelp();
    return text.c_str();
}

// The settings as the browser keeps them: every one that differs from the
// page's defaults, a line each, in the settings file's own words.
TAVRONA_EXPORT(tav_settings_text) const char* TavSettingsText() {
    const SETTINGS defaults = WebDefaults();
    text.clear();
    for (const SETTINGDEF& d : SettingDefs()) {
        const std::string value = d.format(settings, d.arg);
        if (value != d.format(defaults, d.arg)) text += std::string(d.name) + " = " + value + "\n";
    }
    return text.c_str();
}

// The timer key: the run's timer, the level's, none, in turn, from the next
// frame on (a frame drawn more would put the hero's blinking out of step).
// Returns the mode now.
TAVRONA_EXPORT(tav_timer_key) int TavTimerKey() {
    timerMode = NextTimerMode(timerMode);
    ShowTimer();
    return timerMode;
}

// The splits file's text from the browser's storage, in the inbox.
TAVRONA_EXPORT(tav_splits_read) void TavSplitsRead() {
    bests.Parse(std::string(inbox.data(), inbox.empty() ? 0 : inboxSize));
}

// The splits made since tav_text(9) last took them.
TAVRONA_EXPORT(tav_splits_new) int TavSplitsNew() {
    return static_cast<int>(splitLines.size());
}

// A best changed since tav_text(10) last gave the file's text.
TAVRONA_EXPORT(tav_bests_changed) int TavBestsChanged() {
    return bests.Changed() ? 1 : 0;
}

// The games started: the splits of a new one are a new run's.
TAVRONA_EXPORT(tav_games) int TavGames() {
    return timer ? timer->Games() : 0;
}

// The name of action `i` (ACTION_*) as the settings file has it, empty past
// the last: the page's panel and its keys come from the one list.
TAVRONA_EXPORT(tav_action_name) const char* TavActionName(int i) {
    text = i >= 0 && i < ACTION_COUNT ? actions[i].name : "";
    return text.c_str();
}

TAVRONA_EXPORT(tav_pad_add) void TavPadAdd(int id) {
    pads.Add(id);
}

TAVRONA_EXPORT(tav_pad_remove) void TavPadRemove(int id) {
    pads.Remove(id);
    SendKeys();
}

// One pad as the Gamepad API reports it: bit i of buttons is button i pressed;
// x and y the left stick, -32768 to 32767. Returns the keys this pad holds.
TAVRONA_EXPORT(tav_pad) int TavPad(int id, int buttons, int x, int y) {
    PADSTATE state;
    for (const auto& b : standardButtons) {
        state.buttons[b.button] = ((buttons >> b.index) & 1) != 0;
        pads.SetButton(id, b.button, state.buttons[b.button]);
    }
    state.axes[PAD_AXIS_LEFT_X] = x;
    state.axes[PAD_AXIS_LEFT_Y] = y;
    pads.SetAxis(id, PAD_AXIS_LEFT_X, x);
    pads.SetAxis(id, PAD_AXIS_LEFT_Y, y);
    SendKeys();
    return PadMask(state);
}

// The keys the player holds now, which the game gets at its next tick.
TAVRONA_EXPORT(tav_keys) int TavKeys() {
    return Mask();
}

// The shells' one tick period, for the page's clock.
TAVRONA_EXPORT(tav_tick_ms) int TavTickMs() {
    return TICK_MS;
}

// One 50 ms tick: the world's step and the frame, shown at once.
TAVRONA_EXPORT(tav_tick) void TavTick() {
    if (paused) return;
    keys.Flush(Send);
    PlayTick();
}

namespace {

// After a load or a rewind: the page at the practice's tick, the keys the
// game holds those the controller has, and the player's held keys sent again.
void Practised() {
    ticks = static_cast<long>(practice.Tick());
    keys.Reset(control.prevKeys);
    NewTimer();
    SendKeys();
}

void EndRewind() {
    rewinding = false;
    mixQuiet = false;
    if (practice.RewindEnd()) Practised();
}

}  // namespace

// One tick of the page's clock, with the rewind key held or not: 1 when the
// game (or the tape being watched) is to tick on it, 0 while paused, while
// rewinding (a tick back instead, silent) or between slow motion's ticks.
TAVRONA_EXPORT(tav_clock) int TavClock(int rewind) {
    if (paused) return 0;
    if (rewind != 0 && !tapeLoaded) {
        rewinding = true;
        mixQuiet = true;
        if (practice.RewindStep()) {
            ticks = static_cast<long>(practice.Tick());
            ShowTimer();
        }
        return 0;
    }
    if (rewinding) EndRewind();
    const bool due = slowMotion.Due();
    mixQuiet = !due;
    return due ? 1 : 0;
}

// The game now with the tape that led here, as a savestate's text for the
// page to keep; empty while a tape is watched.
TAVRONA_EXPORT(tav_state_save) const char* TavStateSave() {
    if (rewinding) EndRewind();
    text = tapeLoaded ? std::string() : SaveStateText(practice.Save());
    return text.c_str();
}

// The savestate's text in the inbox, loaded: nothing when it was, else why
// not (the game unchanged). The loaded frame is shown; paused, the game
// stays paused with it in view.
TAVRONA_EXPORT(tav_state_load) const char* TavStateLoad() {
    if (rewinding) EndRewind();
    SAVESTATE state;
    std::string error;
    if (tapeLoaded) {
        error = "a tape being watched takes no state";
    } else if (ReadSaveState(std::string(inbox.data(), inbox.empty() ? 0 : inboxSize), &state,
                             &error, "slot")) {
        // The notice's picture back first: the loaded frame is drawn over it.
        pauseOverlay.Hide(graph);
        if (practice.Load(state, &error)) Practised();
    }
    text = error;
    return text.c_str();
}

// Loads and rewinds that cut the run back so far.
TAVRONA_EXPORT(tav_rerecords) int TavRerecords() {
    return static_cast<int>(practice.Rerecords());
}

// The slow-motion key; returns the slowdown now (1, 2, 4 or 8).
TAVRONA_EXPORT(tav_slow_key) int TavSlowKey() {
    slowMotion.Key();
    mixQuiet = false;
    return slowMotion.Slowdown();
}

// Paused already (after a step) with the notice gone, pausing brings it back.
TAVRONA_EXPORT(tav_pause) void TavPause(int on) {
    if (on != 0 && paused && !pauseOverlay.Shown()) pauseOverlay.Show(graph, pauseText);
    if ((on != 0) == paused) return;
    paused = on != 0;
    if (paused) {
        pauseOverlay.Show(graph, pauseText);
    } else {
        pauseOverlay.Hide(graph);
        SendKeys();
    }
}

TAVRONA_EXPORT(tav_paused) int TavPaused() {
    return paused ? 1 : 0;
}

TAVRONA_EXPORT(tav_ticks) long TavTicks() {
    return ticks;
}

TAVRONA_EXPORT(tav_level) int TavLevel() {
    return game.levelIndex;
}

TAVRONA_EXPORT(tav_scroll) int TavScroll() {
    return game.scrollX;
}

TAVRONA_EXPORT(tav_playing) int TavPlaying() {
    return game.hero != nullptr ? 1 : 0;
}

TAVRONA_EXPORT(tav_sound_open) int TavSoundOpen() {
    return sound.Open() ? 1 : 0;
}

TAVRONA_EXPORT(tav_sound_close) void TavSoundClose() {
    sound.Close();
}

// The next count samples of the mix (at most one block), as the page's audio
// takes them: floats from -1 to 1.
TAVRONA_EXPORT(tav_mix) float* TavMix(int count) {
    static uint8_t block[SOUND_BLOCK_SIZE];
    static float out[SOUND_BLOCK_SIZE];
    if (count < 0) count = 0;
    if (count > SOUND_BLOCK_SIZE) count = SOUND_BLOCK_SIZE;
    if (mixQuiet) {
        std::fill(out, out + count, 0.0f);
        return out;
    }
    sound.Mix(block, count);
    for (int i = 0; i < count; ++i)
        out[i] = (static_cast<int>(block[i]) - 0x80) / 128.0f;
    return out;
}

// The name the next pack's messages give, from the inbox: its file's name.
TAVRONA_EXPORT(tav_pack_file) void TavPackFile() {
    packFile = inbox.empty() || inbox[0] == '\0' ? "pack" : inbox.data();
}

namespace {

// The .tvl bytes in the inbox, read as --check-levels reads a file.
bool ReadInboxPack(LEVELPACK* pack) {
    std::vector<LEVELNOTE> notes;
    const bool read =
        ReadLevelPack(std::string(inbox.data(), inbox.empty() ? 0 : inboxSize), pack, &notes);
    packNotes.clear();
    for (const LEVELNOTE& note : notes)
        packNotes += NoteText(packFile, note) + "\n";
    packName = read ? pack->name : std::string();
    packSha = read ? pack->sha256 : std::string();
    return read;
}

}  // namespace

// Checks the pack in the inbox. Returns 1 when it plays; its errors and
// warnings are in tav_text(9), its name and SHA-256 in tav_text(10) and (11).
TAVRONA_EXPORT(tav_pack_check) int TavPackCheck() {
    LEVELPACK pack;
    return ReadInboxPack(&pack) ? 1 : 0;
}

// Plays the pack in the inbox from now on, as tav_pack_check reads it: any
// game running ends, unpaused, on the help screen, which names the pack,
// and the session's tape starts again on it. Returns 0 with the pack played kept
// when it does not read.
TAVRONA_EXPORT(tav_pack_play) int TavPackPlay() {
    auto pack = std::make_unique<LEVELPACK>();
    if (!ReadInboxPack(pack.get())) return 0;
    // The frame the pause notice kept is of the game that ends here.
    if (paused) {
        pauseOverlay.Hide(graph);
        paused = false;
    }
    game.DeleteAll();
    game.level = nullptr;
    openedPack = IsBuiltInPack(*pack) ? nullptr : std::move(pack);
    game.pack = openedPack ? openedPack.get() : &BuiltInPack();
    session = CTapeWriter(game.pack);
    ShowHelp();
    graphMan.Draw();
    return 1;
}

namespace {

// A cell's picture: 48 x 48 RGBA bytes, the cell's top-left corner at 16, 16.
constexpr int CELL_IMAGE = 48;
uint8_t cellImage[CELL_IMAGE * CELL_IMAGE * 4];
int cellLayer = 0;

}  // namespace

// What the level builder makes of cell `code`, drawn as the renderer draws
// it, from the sprite store, for the editor's palette and grid (a pipe
// reaches into the cell on its right, a plant below its own). Its draw layer
// is then tav_cell_layer's: lower layers go first.
TAVRONA_EXPORT(tav_cell_image) const uint8_t* TavCellImage(int code) {
    std::memset(cellImage, 0, sizeof cellImage);
    cellLayer = 0;
    // A world of its own, empty again before the game's next object: the
    // pool hands the same slots out afterwards as it would have.
    CGame scratch;
    scratch.CreateObject(16, 16, code);
    for (CObject* o : scratch.InOrder()) {
        bool flipX = false, flipY = false;
        const uint32_t* frame = o->GetFrame(&flipX, &flipY);
        if (frame == nullptr) continue;
        cellLayer = o->layer;
        for (int r = 0; r < o->height; ++r) {
            for (int c = 0; c < o->width; ++c) {
                const int x = o->x + c, y = o->y + r;
                const uint32_t p = frame[(flipY ? o->height - 1 - r : r) * o->width +
                                         (flipX ? o->width - 1 - c : c)];
                if (x < 0 || y < 0 || x >= CELL_IMAGE || y >= CELL_IMAGE || IsTransparent(p))
                    continue;
                uint8_t* out = cellImage + (y * CELL_IMAGE + x) * 4;
                const uint32_t rgb = Rgb(p);
                out[0] = static_cast<uint8_t>(rgb >> 16);
                out[1] = static_cast<uint8_t>(rgb >> 8);
                out[2] = static_cast<uint8_t>(rgb);
                out[3] = 0xFF;
            }
        }
    }
    return cellImage;
}

TAVRONA_EXPORT(tav_cell_layer) int TavCellLayer() {
    return cellLayer;
}

// The character of cell `code` in a .tvl row, 0 past the last code: the
// editor's palette is the reader's list.
TAVRONA_EXPORT(tav_cell_char) int TavCellChar(int code) {
    return CellChar(code);
}

// The name the next tape's messages give, from the inbox: its address.
namespace {

// The run the page's player races ("#ghost=" links), or null.
std::unique_ptr<CGhost> ghost;

}  // namespace

// Reads the tape in the inbox as a ghost to race in the live game, as
// tavrona --ghost does. Returns 1, or 0 with the reader's "ghost:LINE: reason"
// (or why it is not a run of these levels) in tav_text(2).
TAVRONA_EXPORT(tav_ghost_load) int TavGhostLoad() {
    TAPE read;
    tapeError.clear();
    if (!ReadTape(std::string(inbox.data(), inbox.empty() ? 0 : inboxSize), &read, &tapeError,
                  "ghost"))
        return 0;
    std::string why;
    if (!TapeFitsPack(read, *game.pack, &why)) {
        tapeError = "ghost: " + why;
        return 0;
    }
    ghost = std::make_unique<CGhost>(std::move(read), game.pack);
    control.beforeFrame = [] { ghost->AfterLiveTick(control, graphMan); };
    return 1;
}

// 1 while the ghost is drawn over the frame, in the view.
TAVRONA_EXPORT(tav_ghost_shown) int TavGhostShown() {
    if (!ghost || ghost->Picture().pixels.empty()) return 0;
    const GHOSTPICTURE& p = ghost->Picture();
    return p.x < VIEW_WIDTH && p.x + p.width > 0 && p.y < VIEW_HEIGHT && p.y + p.height > 0 ? 1 : 0;
}

TAVRONA_EXPORT(tav_tape_name) void TavTapeName() {
    tape.name = inbox.empty() ? "tape" : inbox.data();
}

// Reads the tape in the inbox (all its bytes, as a file is read) for
// tav_tape_run. Returns 1, or 0 with the reader's "NAME:LINE: reason" in
// tav_text(2). With withTrace the trace's lines are kept for tav_text(0),
// with withSound what is heard for tav_heard.
TAVRONA_EXPORT(tav_tape_load) int TavTapeLoad(int withTrace, int withSound) {
    const std::string name = tape.name;
    tapeLoaded = true;
    tape = TAPEPLAY();
    tape.name = name;
    tape.trace = withTrace != 0;
    tape.sound = withSound != 0 && sound.Open();
    std::memset(tapeSound.blocks, 0x80, sizeof tapeSound.blocks);
    tapeSound.played = 0;
    tapeSound.heard.clear();
    trace.clear();
    tapeError.clear();
    if (!ReadTape(std::string(inbox.data(), inbox.empty() ? 0 : inboxSize), &tape.read, &tapeError,
                  tape.name))
        return 0;
    // The page plays the built-in levels only: a tape of another pack would
    // play its keys on the wrong levels.
    std::string why;
    if (!TapeFitsPack(tape.read, *game.pack, &why)) {
        tapeError = tape.name + ": " + why;
        return 0;
    }
    tape.facts = std::make_unique<CTapeFacts>(game);
    tape.runner =
        std::make_unique<CTapeRunner>(tape.read, game, CTapeRunner::ToControl(control), [] {
            PlayTick(tape.draw);
            tape.facts->AfterTick(++tape.ticks);
            if (tape.ticks % TAPE_CHECK_EVERY == 0)
                tape.checks.push_back({0, tape.ticks, StateChecksum(game)});
            if (tape.trace) {
                trace += TraceLine(game, ticks);
                trace += '\n';
            }
            if (tape.sound) HearTicks();
            return true;
        });
    return 1;
}

// Plays the tape until `until` ticks have run in all, or to its end when
// until is negative. Returns the ticks run so far; the end line is then in
// tav_text(1).
TAVRONA_EXPORT(tav_tape_run) long TavTapeRun(long until) {
    if (!tape.runner) return ticks;
    CTapeRunner& runner = *tape.runner;
    runner.Run(until < 0 ? -1 : until > ticks ? until - ticks : 0);
    if (runner.Mismatched() && tape.mismatch.empty()) {
        tape.mismatch = "mismatch tick=" + std::to_string(runner.MismatchTick()) +
                        " want=" + StateHex(runner.Want()) + " got=" + StateHex(runner.Got());
    }
    endLine = EndLine(game, ticks);
    return ticks;
}

// The step key, as the desktop's: pauses; paused, one tick with the keys held
// now (the watched tape's own, when one plays), and the game stays paused
// with its frame in view.
TAVRONA_EXPORT(tav_step) void TavStep() {
    if (!paused) {
        TavPause(1);
        return;
    }
    if (tape.runner && tape.runner->Done()) return;
    // Paused while rewinding: play goes on from the tick shown.
    if (rewinding) EndRewind();
    // The notice's picture back first: the next frame is drawn over the last.
    pauseOverlay.Hide(graph);
    if (tape.runner) {
        TavTapeRun(ticks + 1);
    } else {
        keys.Change(Mask());
        keys.Flush(Send);
        PlayTick();
    }
}

// The pack in the inbox as the levels the next tape plays on, read as
// tav_pack_check reads it, the help screen left as the replay tool draws it.
// Returns 1, or 0 with the built-in levels kept and the reader's notes in tav_text(9).
TAVRONA_EXPORT(tav_tape_levels) int TavTapeLevels() {
    auto pack = std::make_unique<LEVELPACK>();
    if (!ReadInboxPack(pack.get())) return 0;
    openedPack = IsBuiltInPack(*pack) ? nullptr : std::move(pack);
    game.pack = openedPack ? openedPack.get() : &BuiltInPack();
    return 1;
}

// The game now, with the way the loaded tape came here, as the text of a
// savestate: what tavrona-replay --save-state writes at this tick when the
// tape was loaded with sound (the channels are a playing device's).
TAVRONA_EXPORT(tav_tape_state) const char* TavTapeState() {
    text.clear();
    if (!tape.runner) return text.c_str();
    text = SaveStateText(TakeSaveState(GAMEPARTS{&game, &control, &parts.soundMan, &graphMan},
                                       tape.ticks, tape.read, tape.checks));
    return text.c_str();
}

// The savestate's text in the inbox, for the loaded tape to go on from, as
// tavrona-replay --load-state STATE TAPE does: its game restored and the
// tape's rest to play. Nothing when it was, else why not; the tape then
// plays no more.
TAVRONA_EXPORT(tav_tape_resume) const char* TavTapeResume() {
    text.clear();
    SAVESTATE state;
    TAPE way;
    std::string why;
    if (!tape.runner || tape.ticks != 0) {
        text = "a state goes on from a tape just loaded";
    } else if (!ReadSaveState(std::string(inbox.data(), inbox.empty() ? 0 : inboxSize), &state,
                              &text, "state")) {
    } else if (!ReadTape(state.tape, &way, &text, "state")) {
    } else if (!TapeFitsPack(way, *game.pack, &why)) {
        text = "state: " + why;
    } else if (!LeadsToState(tape.read, way, state.tick)) {
        text = tape.name + " does not lead to the state: its keys up to tick " +
               std::to_string(state.tick) + " are not the state's";
    } else if (!RestoreSnapshot(state.snapshot,
                                GAMEPARTS{&game, &control, &parts.soundMan, &graphMan},
                                &state.state, &text)) {
    } else if (tape.runner->StartAt(state.tick) != control.prevKeys) {
        text = tape.name + " holds other keys at tick " + std::to_string(state.tick);
    } else {
        ticks = static_cast<long>(state.tick);
        tape.ticks = state.tick;
        tape.checks = way.checks;
        keys.Reset(control.prevKeys);
        // As tavrona-replay resumes its device: every block the clock has
        // passed played, the two in flight silent.
        std::memset(tapeSound.blocks, 0x80, sizeof tapeSound.blocks);
        tapeSound.played = SoundNow() / SOUND_BLOCK_SIZE;
        return text.c_str();
    }
    tape.runner.reset();
    return text.c_str();
}

// The tape's ticks in all, for the run page's progress and seek bar.
TAVRONA_EXPORT(tav_tape_length) long TavTapeLength() {
    return static_cast<long>(tape.read.ticks);
}

// Whether the tape's ticks draw (they do after each load). The run page
// verifies and seeks without drawing, and the picture is drawn again at once
// when drawing comes back on.
TAVRONA_EXPORT(tav_tape_draw) void TavTapeDraw(int on) {
    tape.draw = on != 0;
    if (tape.draw) graphMan.Draw();
}

TAVRONA_EXPORT(tav_heard) const uint8_t* TavHeard() {
    return tapeSound.heard.data();
}

TAVRONA_EXPORT(tav_heard_size) int TavHeardSize() {
    return static_cast<int>(tapeSound.heard.size());
}

TAVRONA_EXPORT(tav_tape_done) int TavTapeDone() {
    return tape.runner && tape.runner->Done() ? 1 : 0;
}

// 0: the trace so far, as `tavrona-replay --trace` prints it (with the end
// line once the tape is done); 1: the end line; 2: the tape's error; 3: the
// world's state checksum now; 4: the first checkpoint the game missed, or
// nothing; 5: the session's tape; 6 and 7: the facts of the tape as played so
// far, as tavrona-replay --info and --info --json print them; 8: the kept
// settings' warnings; 9: the pack reader's notes; 10 and 11: the name and
// SHA-256 of the pack it last read; 12: the splits made since last asked, a
// line each, taken; 13: the splits file's text, now kept. The text stays
// until the next call;
// tav_text_size gives its length.
TAVRONA_EXPORT(tav_text) const char* TavText(int which) {
    switch (which) {
        case 0: text = trace + (TavTapeDone() ? endLine + "\n" : std::string()); break;
        case 1: text = endLine; break;
        case 3: text = StateHex(StateChecksum(game)); break;
        case 4: text = tape.mismatch; break;
        case 5: text = session.Finished(game); break;
        case 6:
        case 7:
            if (!tape.runner) {
                text.clear();
            } else if (which == 6) {
                text = FactsText(tape.name, tape.read, *tape.facts, *tape.runner);
            } else {
                text = FactsJson(tape.name, tape.read, *tape.facts, *tape.runner);
            }
            break;
        case 8:
            text.clear();
            for (const std::string& w : settingWarnings)
                text += w + "\n";
            break;
        case 9: text = packNotes; break;
        case 10: text = packName; break;
        case 11: text = packSha; break;
        case 12:
            text.clear();
            for (const std::string& line : splitLines)
                text += line + "\n";
            splitLines.clear();
            break;
        case 13:
            text = bests.Text();
            bests.Kept();
            break;
        default: text = tapeError; break;
    }
    return text.c_str();
}

TAVRONA_EXPORT(tav_text_size) int TavTextSize() {
    return static_cast<int>(text.size());
}
