// The browser shell: the six singletons in a WebAssembly module that the page
// (web/tavrona.js) drives through the exports below. The page owns the clock,
// the canvas, the audio and the input devices; the module owns everything the
// game sees: the key mask, the pads, the tick and the mix. The tape page plays
// a tape here at full speed and builds the same trace as tavrona-replay.
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/bindings.h"
#include "app/helptext.h"
#include "app/padmask.h"
#include "app/pause.h"
#include "core/control.h"
#include "core/keys.h"
#include "core/wire.h"
#include "graphics/graph.h"
#include "graphics/graphman.h"
#include "sound/resources.h"
#include "sound/sound.h"
#include "sound/soundman.h"
#include "tape/tape.h"
#include "tape/tape_facts.h"
#include "tape/tape_runner.h"
#include "tape/tape_writer.h"
#include "tape/trace.h"
#include "world/checksum.h"
#include "world/game.h"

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
// What the module hands back: the trace, the end line or an error.
std::string trace, endLine, tapeError;

// The keys by KeyboardEvent.code, the physical key, so the layout does not
// matter. Enter and the keypad's Enter are held apart, as in the SDL port.
const struct {
    const char* code;
    int key;
} keyCodes[] = {
    {"ArrowUp", KEY_UP},       {"ArrowDown", KEY_DOWN},    {"ArrowLeft", KEY_LEFT},
    {"ArrowRight", KEY_RIGHT}, {"KeyW", KEY_JUMP},         {"KeyQ", KEY_FIRE},
    {"Enter", KEY_START},      {"NumpadEnter", KEY_START},
};
constexpr int KEY_CODE_COUNT = sizeof keyCodes / sizeof keyCodes[0];

// Keyboard and on-screen pad: which of keyCodes each holds down.
enum { SOURCE_KEYBOARD = 0, SOURCE_TOUCH, SOURCE_COUNT };
bool held[SOURCE_COUNT][KEY_CODE_COUNT] = {};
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
int sentMask = 0;  // the mask the controller last had
long ticks = 0;

// The session as a format-1 tape (the page plays the built-in levels), for the page's "Download
// tape" button: the lines the recorder writes, kept here, as a page has no files to write.
CTapeWriter session;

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
}

// The page's keys as its help names them: P and Escape pause (a page cannot
// be quit), Alt+Enter is the page's full screen, and mute is a button.
constexpr unsigned WEB_HELP = OFFER_ALT_ENTER | OFFER_GAMEPAD;
BINDINGS PageBindings() {
    BINDINGS b = DefaultBindings();
    std::string error;
    ParseKeyList("P", &b.keys[ACTION_PAUSE], &error);
    return b;
}
// The shells' notice over a kept frame, in the help's language.
// Set with the help screen: the font's tables are not ready before main.
std::string pauseText;
CPauseOverlay pauseOverlay;

int Mask() {
    int mask = pads.Mask();
    for (const auto& source : held) {
        for (int i = 0; i < KEY_CODE_COUNT; ++i) {
            if (source[i]) mask |= keyCodes[i].key;
        }
    }
    return mask;
}

// The controller hears of a change at once, as from a key message; while the
// game is paused it hears nothing, and gets the keys as they are on resuming.
void SendKeys() {
    const int mask = Mask();
    if (paused || mask == sentMask) return;
    sentMask = mask;
    session.Keys(game, mask);
    control.OnKeys(mask);
}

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
} tape;

// With sound, the tape page hears what tavrona-replay --wav writes: the
// replay's device clock, two blocks in flight that start silent, each played
// block mixed again once tick N has ended N * 11025 / 20 samples in.
struct TAPESOUND {
    uint8_t blocks[2][SOUND_BLOCK_SIZE];
    int64_t played = 0;
    std::vector<uint8_t> heard;
} tapeSound;

void HearTicks() {
    const int64_t now = static_cast<int64_t>(ticks) * SOUND_RATE / 20;
    while ((tapeSound.played + 1) * SOUND_BLOCK_SIZE <= now) {
        uint8_t* block = tapeSound.blocks[tapeSound.played % 2];
        tapeSound.heard.insert(tapeSound.heard.end(), block, block + SOUND_BLOCK_SIZE);
        sound.Mix(block, SOUND_BLOCK_SIZE);
        ++tapeSound.played;
    }
}

}  // namespace

TAVRONA_EXPORT(tav_init) void TavInit() {
    LoadBuiltInSounds();
    graph.Init(nullptr);
    parts.Wire();
    pauseText = PauseText(false, PageBindings(), WEB_HELP);
    // The help screen at once, not after the first tick.
    graphMan.Draw();
}

// The game page's help screen and pause notice in the visitor's language,
// naming the page's keys; the tape pages keep the built-in lines, as the replay
// tool draws them.
TAVRONA_EXPORT(tav_help) void TavHelp(int chinese) {
    graphMan.SetHelpText(HelpScreen(chinese != 0, PageBindings(), WEB_HELP));
    pauseText = PauseText(chinese != 0, PageBindings(), WEB_HELP);
    graphMan.Draw();
}

TAVRONA_EXPORT(tav_inbox) char* TavInbox(int size) {
    inboxSize = size > 0 ? static_cast<size_t>(size) : 0;
    inbox.assign(inboxSize + 1, '\0');
    return inbox.data();
}

TAVRONA_EXPORT(tav_frame) void* TavFrame() {
    return graph.GetMemDC();
}

// A key of the page's keyboard (source 0) or on-screen pad (1), named by its
// code in the inbox. Returns 1 when the game uses that key.
TAVRONA_EXPORT(tav_key) int TavKey(int source, int down) {
    if (source < 0 || source >= SOURCE_COUNT || inbox.empty()) return 0;
    for (int i = 0; i < KEY_CODE_COUNT; ++i) {
        if (std::strcmp(inbox.data(), keyCodes[i].code) == 0) {
            held[source][i] = down != 0;
            SendKeys();
            return 1;
        }
    }
    return 0;
}

// Every key of a source let go: the page lost the focus.
TAVRONA_EXPORT(tav_release) void TavRelease(int source) {
    if (source < 0 || source >= SOURCE_COUNT) return;
    for (bool& key : held[source])
        key = false;
    SendKeys();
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

TAVRONA_EXPORT(tav_keys) int TavKeys() {
    return sentMask;
}

// The shells' one tick period, for the page's clock.
TAVRONA_EXPORT(tav_tick_ms) int TavTickMs() {
    return TICK_MS;
}

// One 50 ms tick: the world's step and the frame, shown at once.
TAVRONA_EXPORT(tav_tick) void TavTick() {
    if (paused) return;
    PlayTick();
}

TAVRONA_EXPORT(tav_pause) void TavPause(int on) {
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
    sound.Mix(block, count);
    for (int i = 0; i < count; ++i)
        out[i] = (static_cast<int>(block[i]) - 0x80) / 128.0f;
    return out;
}

// The bare presentation of the bench's floor page: a changing frame, shown
// exactly as the game shows its own.
TAVRONA_EXPORT(tav_floor) void TavFloor(int n) {
    const uint32_t colour = static_cast<uint32_t>(n) * 0x010307u & 0xFFFFFFu;
    for (uint32_t* line : graph.lines) {
        for (int x = 0; x < VIEW_WIDTH; ++x)
            line[x] = colour;
    }
    graph.Refresh();
}

// The name the next tape's messages give, from the inbox: its address.
TAVRONA_EXPORT(tav_tape_name) void TavTapeName() {
    tape.name = inbox.empty() ? "tape" : inbox.data();
}

// Reads the tape in the inbox (all its bytes, as a file is read) for
// tav_tape_run. Returns 1, or 0 with the reader's "NAME:LINE: reason" in
// tav_text(2). With withTrace the trace's lines are kept for tav_text(0),
// with withSound what is heard for tav_heard.
TAVRONA_EXPORT(tav_tape_load) int TavTapeLoad(int withTrace, int withSound) {
    const std::string name = tape.name;
    tape = TAPEPLAY();
    tape.name = name;
    tape.trace = withTrace != 0;
    tape.sound = withSound != 0 && sound.Open();
    std::memset(tapeSound.blocks, 0x80, sizeof tapeSound.blocks);
    tapeSound.played = 0;
    tapeSound.heard.clear();
    trace.clear();
    tapeError.clear();
    std::istringstream in(std::string(inbox.data(), inbox.empty() ? 0 : inboxSize));
    if (!ReadTape(in, &tape.read, &tapeError, tape.name)) return 0;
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
// far, as tavrona-replay --info and --info --json print them. The text stays until the next call;
// tav_text_size gives its length.
namespace {
std::string text;
}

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
        default: text = tapeError; break;
    }
    return text.c_str();
}

TAVRONA_EXPORT(tav_text_size) int TavTextSize() {
    return static_cast<int>(text.size());
}
