// Gamepads and keyboard as the game's one key mask: the pure mapping from a
// pad's buttons and stick to key bits, the shell's key handling with its
// fullscreen keys, and real SDL virtual pads plugged, pressed and unplugged.
#include <SDL.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/input_sdl.h"
#include "app/padmask.h"
#include "app/settings.h"
#include "core/keys.h"

namespace {

// Short names for the key bits, so that an expected mask reads as R | W in the tables. W is jump,
// Q is fire and E is start, whatever key or button they come from.
constexpr int U = KEY_UP, D = KEY_DOWN, L = KEY_LEFT, R = KEY_RIGHT, W = KEY_JUMP, Q = KEY_FIRE,
              E = KEY_START;

// ---- One pad's key bits ----------------------------------------------------

struct PADCASE {
    const char* name;
    std::vector<int> buttons;  // held
    // Raw axis values from -32768 to 32767. Negative x is left and negative y is up.
    int x, y;                  // left stick
    int mask;
};

void PrintTo(const PADCASE& c, std::ostream* os) {
    *os << c.name;
}

class PadMaskCases : public ::testing::TestWithParam<PADCASE> {};

// The whole mask is compared, so a bit too many fails a row just as a missing one does.
TEST_P(PadMaskCases, HoldsExactly) {
    const PADCASE& c = GetParam();
    // Only the held buttons and the two stick axes are filled in, so the rows count on a new
    // PADSTATE having everything else released.
    PADSTATE pad;
    for (int b : c.buttons)
        pad.buttons[b] = true;
    pad.axes[PAD_AXIS_LEFT_X] = c.x;
    pad.axes[PAD_AXIS_LEFT_Y] = c.y;
    EXPECT_EQ(PadMask(pad), c.mask);
}

// The zone includes its own edge: a stick at DZ or -DZ is still centred, and one step further
// counts as a direction.
constexpr int DZ = PAD_DEAD_ZONE;

// Each axis is judged alone, so a full x with y inside the zone gives just R. Opposite directions
// do not cancel: d-pad left with the stick right gives L | R, and "Everything" likewise holds both
// U and D.
INSTANTIATE_TEST_SUITE_P(
    Mapping, PadMaskCases,
    ::testing::Values(
        PADCASE{"Nothing", {}, 0, 0, 0}, PADCASE{"SouthJumps", {PAD_BUTTON_SOUTH}, 0, 0, W},
        PADCASE{"WestFires", {PAD_BUTTON_WEST}, 0, 0, Q},
        PADCASE{"EastFires", {PAD_BUTTON_EAST}, 0, 0, Q},
        PADCASE{"BothSidesOneFire", {PAD_BUTTON_WEST, PAD_BUTTON_EAST}, 0, 0, Q},
        PADCASE{"NorthIsNoKey", {PAD_BUTTON_NORTH}, 0, 0, 0},
        PADCASE{"StartIsEnter", {PAD_BUTTON_START}, 0, 0, E},
        PADCASE{
            "DpadArrows",
            {PAD_BUTTON_DPAD_UP, PAD_BUTTON_DPAD_DOWN, PAD_BUTTON_DPAD_LEFT, PAD_BUTTON_DPAD_RIGHT},
            0,
            0,
            U | D | L | R},
        PADCASE{"StickFullLeftUp", {}, -32768, -32768, L | U},
        PADCASE{"StickFullRightDown", {}, 32767, 32767, R | D},
        PADCASE{"StickAtDeadZoneIsCentre", {}, DZ, -DZ, 0},
        PADCASE{"StickAtNegativeDeadZoneIsCentre", {}, -DZ, DZ, 0},
        PADCASE{"StickJustPastDeadZone", {}, DZ + 1, -DZ - 1, R | U},
        PADCASE{"StickJustPastNegativeDeadZone", {}, -DZ - 1, DZ + 1, L | D},
        PADCASE{"AxesApart", {}, 32767, DZ - 1, R},
        PADCASE{"DpadAndStickSameWay", {PAD_BUTTON_DPAD_RIGHT}, 32767, 0, R},
        PADCASE{"DpadAndStickOpposite", {PAD_BUTTON_DPAD_LEFT}, 32767, 0, L | R},
        PADCASE{"Everything",
                {PAD_BUTTON_SOUTH, PAD_BUTTON_WEST, PAD_BUTTON_START, PAD_BUTTON_DPAD_UP},
                0,
                32767,
                U | D | W | Q | E}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Several pads -----------------------------------------------------------

TEST(PadSet, OrsAllPadsAndForgetsARemovedOnesKeys) {
    CPadSet pads;
    pads.Add(3);
    pads.Add(7);
    pads.SetButton(3, PAD_BUTTON_SOUTH, true);
    pads.SetAxis(7, PAD_AXIS_LEFT_X, 32767);
    pads.SetButton(7, PAD_BUTTON_SOUTH, true);
    // Pad 3 gives W and pad 7 gives W | R; the bits are combined with OR, so the shared W shows
    // once.
    EXPECT_EQ(pads.Mask(), W | R);

    // One pad letting go of a key another still holds changes nothing.
    pads.SetButton(3, PAD_BUTTON_SOUTH, false);
    EXPECT_EQ(pads.Mask(), W | R);

    // Pad 3 now holds start alone and pad 7 still holds W | R. Taking pad 7 away must therefore
    // leave exactly E, with no key of pad 7 left stuck.
    pads.SetButton(3, PAD_BUTTON_START, true);
    pads.Remove(7);
    EXPECT_EQ(pads.Mask(), E);
    EXPECT_FALSE(pads.Has(7));
    EXPECT_TRUE(pads.Has(3));
}

TEST(PadSet, IgnoresUnknownPadsAndInputs) {
    CPadSet pads;
    // If this early press were stored, the mask after Add would be W instead of 0.
    pads.SetButton(5, PAD_BUTTON_SOUTH, true);  // never added
    pads.Add(5);
    EXPECT_EQ(pads.Mask(), 0);

    // Inputs the game has no use for come as -1 from the shell.
    pads.SetButton(5, -1, true);
    // The count is one past the last valid index, so together with -1 this tries both ends of the
    // range for buttons, and the next two lines do so for axes.
    pads.SetButton(5, PAD_BUTTON_COUNT, true);
    pads.SetAxis(5, -1, 32767);
    pads.SetAxis(5, PAD_AXIS_COUNT, 32767);
    EXPECT_EQ(pads.Mask(), 0);
    EXPECT_TRUE(pads.Has(5));

    pads.Remove(5);
    // A late press for a removed pad must not create an entry, or the pad would come back with
    // jump already held.
    pads.SetButton(5, PAD_BUTTON_SOUTH, true);  // after removal
    pads.Add(5);
    EXPECT_EQ(pads.Mask(), 0);
}

TEST(PadSet, AddingAPadAgainKeepsWhatItHolds) {
    CPadSet pads;
    pads.Add(1);
    pads.SetButton(1, PAD_BUTTON_WEST, true);
    // The second Add must not reset the pad, or a held key would be lost. Adds are not counted
    // either: the single Remove below is enough to drop it.
    pads.Add(1);
    EXPECT_EQ(pads.Mask(), Q);
    pads.Remove(1);
    EXPECT_EQ(pads.Mask(), 0);
}

// ---- The keyboard and the fullscreen keys -----------------------------------

SDL_Event KeyEvent(bool down, SDL_Scancode code, Uint16 mod = KMOD_NONE, bool repeat = false) {
    // Zeroing the whole union leaves the keycode at 0, so the key can be told only by its
    // scancode, its place on the keyboard.
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    // Both type fields are the first member of the same union, so this writes the value that is
    // already there.
    e.key.type = e.type;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = code;
    // The modifiers travel in the event itself, so a row can have Alt held without sending a press
    // of the Alt key first.
    e.key.keysym.mod = mod;
    return e;
}

// One event and what must hold right after it. A press can change the mask without asking for
// anything special, or ask for something and leave the mask alone, so both are checked.
struct KEYSTEP {
    SDL_Event event;
    int result;  // what the shell is asked to do
    int mask;    // the mask afterwards
};

// The steps share one input object, so each depends on the keys left down by those before it.
struct KEYSCASE {
    const char* name;
    std::vector<KEYSTEP> steps;
};

void PrintTo(const KEYSCASE& c, std::ostream* os) {
    *os << c.name;
}

class KeyboardCases : public ::testing::TestWithParam<KEYSCASE> {};

TEST_P(KeyboardCases, EachEventAsksAndLeaves) {
    // A new object for each row, with its default bindings. The events are handed over directly,
    // so no window or SDL start-up is needed.
    CInputSdl input;
    const KEYSCASE& c = GetParam();
    for (size_t i = 0; i < c.steps.size(); ++i) {
        // The event has to be handled before the mask is read, since the next line checks what it
        // left behind.
        EXPECT_EQ(input.HandleEvent(c.steps[i].event), c.steps[i].result) << "event " << i;
        EXPECT_EQ(input.Mask(), c.steps[i].mask) << "event " << i;
    }
}

// Left Alt stands for Alt in most rows; "AltLetGoBeforeEnter" uses the right one to show that
// either counts.
constexpr Uint16 ALT = KMOD_LALT;
const SDL_Scancode RET = SDL_SCANCODE_RETURN, KP = SDL_SCANCODE_KP_ENTER;

// Game keys give INPUT_KEYS even when the mask stays the same, as for a repeat or the unbound A. A
// press used for fullscreen is remembered until its release: that release gives INPUT_NONE even if
// Alt went up first. Return and keypad Enter are tracked apart although both give E, so with both
// down E lasts until the second one is let go.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyboardCases,
    ::testing::Values(KEYSCASE{"EveryKeySendsTheMask",
                               {{KeyEvent(true, SDL_SCANCODE_RIGHT), INPUT_KEYS, R},
                                {KeyEvent(true, SDL_SCANCODE_RIGHT, 0, true), INPUT_KEYS, R},
                                {KeyEvent(true, SDL_SCANCODE_A), INPUT_KEYS, R},
                                {KeyEvent(true, SDL_SCANCODE_W), INPUT_KEYS, R | W},
                                {KeyEvent(false, SDL_SCANCODE_RIGHT), INPUT_KEYS, W},
                                {KeyEvent(false, SDL_SCANCODE_A), INPUT_KEYS, W}}},
                      KEYSCASE{"AltEnterTogglesAndSendsNothing",
                               {{KeyEvent(true, SDL_SCANCODE_LALT, ALT), INPUT_KEYS, 0},
                                {KeyEvent(true, RET, ALT), INPUT_FULLSCREEN, 0},
                                {KeyEvent(true, RET, ALT, true), INPUT_NONE, 0},
                                {KeyEvent(false, RET, ALT), INPUT_NONE, 0},
                                {KeyEvent(false, SDL_SCANCODE_LALT), INPUT_KEYS, 0}}},
                      KEYSCASE{"AltLetGoBeforeEnter",
                               {{KeyEvent(true, RET, KMOD_RALT), INPUT_FULLSCREEN, 0},
                                {KeyEvent(false, RET), INPUT_NONE, 0},
                                {KeyEvent(true, RET), INPUT_KEYS, E}}},
                      KEYSCASE{"AltKeypadEnterToggles",
                               {{KeyEvent(true, KP, ALT), INPUT_FULLSCREEN, 0},
                                {KeyEvent(false, KP, ALT), INPUT_NONE, 0}}},
                      KEYSCASE{"F11TogglesOnceWhileHeld",
                               {{KeyEvent(true, SDL_SCANCODE_F11), INPUT_FULLSCREEN, 0},
                                {KeyEvent(true, SDL_SCANCODE_F11, 0, true), INPUT_NONE, 0},
                                {KeyEvent(false, SDL_SCANCODE_F11), INPUT_NONE, 0},
                                {KeyEvent(true, SDL_SCANCODE_F11, ALT), INPUT_FULLSCREEN, 0}}},
                      KEYSCASE{"F11KeepsHeldKeys",
                               {{KeyEvent(true, SDL_SCANCODE_LEFT), INPUT_KEYS, L},
                                {KeyEvent(true, SDL_SCANCODE_F11), INPUT_FULLSCREEN, L},
                                {KeyEvent(false, SDL_SCANCODE_F11), INPUT_NONE, L}}},
                      // Enter already down for the game: Alt coming in must not keep it
                      // held when it is let go, or the next Enter would start nothing.
                      KEYSCASE{"EnterHeldThenAlt",
                               {{KeyEvent(true, RET), INPUT_KEYS, E},
                                {KeyEvent(true, SDL_SCANCODE_LALT, ALT), INPUT_KEYS, E},
                                {KeyEvent(true, RET, ALT, true), INPUT_NONE, E},
                                {KeyEvent(false, RET, ALT), INPUT_KEYS, 0},
                                {KeyEvent(false, SDL_SCANCODE_LALT), INPUT_KEYS, 0},
                                {KeyEvent(true, RET), INPUT_KEYS, E}}},
                      KEYSCASE{"KeypadEnterHeldThroughReturn",
                               {{KeyEvent(true, KP), INPUT_KEYS, E},
                                {KeyEvent(true, RET), INPUT_KEYS, E},
                                {KeyEvent(false, RET), INPUT_KEYS, E},
                                {KeyEvent(false, KP), INPUT_KEYS, 0}}},
                      KEYSCASE{"AltEnterWhileKeypadEnterHeld",
                               {{KeyEvent(true, KP), INPUT_KEYS, E},
                                {KeyEvent(true, RET, ALT), INPUT_FULLSCREEN, E},
                                {KeyEvent(false, RET, ALT), INPUT_NONE, E},
                                {KeyEvent(false, KP, ALT), INPUT_KEYS, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Rebound keys by place: two keys on jump hold it until both are let go;
// the shell's keys ask for their own thing once per press and leave the
// game's keys as they are; W, no longer bound, is a key the game ignores.
TEST(Keyboard, ReboundKeysAndTheShellsOwn) {
    SETTINGS s = DefaultSettings();
    std::string why;
    // The new list replaces the old keys instead of adding to them, which is why W and P do
    // nothing special in the steps below.
    ASSERT_TRUE(ApplySetting(&s, "jump", "Z, Space", &why));
    ASSERT_TRUE(ApplySetting(&s, "pause", "Tab", &why));
    CInputSdl input;
    // The bindings go in before the first event, so no key is held under the old ones.
    input.SetBindings(s.bindings);
    // Z and Space both give W: after Z goes up Space still holds it, and only the last step clears
    // the mask. Pause, mute and escape come in between to show that they leave W alone. M and
    // Escape were not rebound and keep their defaults.
    const KEYSTEP steps[] = {
        {KeyEvent(true, SDL_SCANCODE_W), INPUT_KEYS, 0},
        {KeyEvent(true, SDL_SCANCODE_Z), INPUT_KEYS, W},
        {KeyEvent(true, SDL_SCANCODE_SPACE), INPUT_KEYS, W},
        {KeyEvent(false, SDL_SCANCODE_Z), INPUT_KEYS, W},
        {KeyEvent(true, SDL_SCANCODE_TAB), INPUT_PAUSE, W},
        {KeyEvent(true, SDL_SCANCODE_TAB, 0, true), INPUT_NONE, W},
        {KeyEvent(false, SDL_SCANCODE_TAB), INPUT_NONE, W},
        {KeyEvent(true, SDL_SCANCODE_P), INPUT_KEYS, W},  // no longer pause
        {KeyEvent(true, SDL_SCANCODE_M), INPUT_MUTE, W},
        {KeyEvent(true, SDL_SCANCODE_ESCAPE), INPUT_ESCAPE, W},
        {KeyEvent(true, SDL_SCANCODE_ESCAPE, 0, true), INPUT_NONE, W},
        {KeyEvent(false, SDL_SCANCODE_SPACE), INPUT_KEYS, 0},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        EXPECT_EQ(input.HandleEvent(steps[i].event), steps[i].result) << "event " << i;
        EXPECT_EQ(input.Mask(), steps[i].mask) << "event " << i;
    }
}

TEST(Keyboard, OtherEventsAskNothing) {
    CInputSdl input;
    SDL_Event e{};
    // An event that is neither key nor pad must give INPUT_NONE, not INPUT_KEYS, or each mouse
    // move would send the mask again.
    e.type = SDL_MOUSEMOTION;
    EXPECT_EQ(input.HandleEvent(e), INPUT_NONE);
    // A pad that was never announced.
    e = SDL_Event{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    // For controller button events this is the instance id, and no pad with id 42 was added. The
    // press is well formed otherwise, so only the unknown id can make the input drop it.
    e.cbutton.which = 42;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    e.cbutton.state = SDL_PRESSED;
    EXPECT_EQ(input.HandleEvent(e), INPUT_NONE);
    EXPECT_EQ(input.Mask(), 0);
}

// ---- Virtual pads through SDL ----------------------------------------------

// One joystick button or axis per game-controller button or axis, in SDL's
// own order, so the tests can name controller inputs directly.
std::string MappingFor(SDL_JoystickGUID guid) {
    // A GUID is 16 bytes, written as 32 hex digits and a terminating null, so 33 characters are
    // needed.
    char text[64];
    SDL_JoystickGetGUIDString(guid, text, sizeof(text));
    // The result is the GUID, a name and then one field per input. Button 0 is "a" and axis 0 is
    // "leftx", so the fields include "a:b0" and "leftx:a0".
    std::string mapping = std::string(text) + ",Tavrona test pad";
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        const char* name =
            SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b));
        mapping += std::string(",") + name + ":b" + std::to_string(b);
    }
    for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
        const char* name =
            SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(a));
        mapping += std::string(",") + name + ":a" + std::to_string(a);
    }
    return mapping + ",";
}

// Gives a test an input object and pads it can plug, drive and unplug. Setting a button or axis
// does not reach the input by itself: Pump has to run before the mask is read.
class VirtualPads : public ::testing::Test {
protected:
    CInputSdl input;
    // The test's own open handles. Unplug closes a handle and takes it out, and TearDown does so
    // for those still here.
    std::vector<SDL_Joystick*> attached;

    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on without the
        // controller subsystem.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        // Pads of this machine, if any, are announced first; the tests
        // count on none but their own.
        Pump();
        // This must follow Pump: an announcement still in the queue would be handled later, inside
        // Plug, and bring that pad in after all.
        input.ClosePads();
    }

    void TearDown() override {
        // The input lets go of its pads before the devices vanish, and the subsystem is shut down
        // last because Unplug still calls SDL.
        input.ClosePads();
        // Unplug takes the handle out of the list even when it finds no matching device, so this
        // loop ends.
        while (!attached.empty())
            Unplug(attached.back());
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // Hands every pending event to the input; returns how many asked for the
    // mask to be sent.
    int Pump() {
        int sends = 0;
        SDL_Event event;
        // Polling also updates the joysticks, which is when virtual buttons and axes set since the
        // last call turn into events.
        while (SDL_PollEvent(&event))
            if (input.HandleEvent(event) == INPUT_KEYS) ++sends;
        return sends;
    }

    // Plugs in a virtual pad and lets the input see it announced; returns
    // the test's own handle to drive it.
    SDL_Joystick* Plug() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // As many axes and buttons as a controller can have, so that each number used in
        // MappingFor exists on the device.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Tavrona test pad";
        // Gives a device index, or a negative number on failure. The index is only a position in
        // the current device list and can shift when another pad leaves, so it is used here at
        // once and not kept.
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) {
            ADD_FAILURE() << "cannot attach a virtual pad: " << SDL_GetError();
            return nullptr;
        }
        const std::string mapping = MappingFor(SDL_JoystickGetDeviceGUID(index));
        // 1 means a mapping was added and 0 that a known one was updated, so a second pad with the
        // same GUID is no error; only a negative result is.
        if (SDL_GameControllerAddMapping(mapping.c_str()) < 0)
            ADD_FAILURE() << "mapping refused: " << SDL_GetError();
        // SDL counts the opens of a joystick, so this handle and the one the input opens can be
        // closed independently.
        SDL_Joystick* joystick = SDL_JoystickOpen(index);
        if (joystick == nullptr) {
            ADD_FAILURE() << "cannot open the virtual pad: " << SDL_GetError();
            return nullptr;
        }
        attached.push_back(joystick);
        // This also empties the queue, so the next Pump counts only what the test does to the pad.
        // The mapping was added above, before the input handles the announcement.
        EXPECT_EQ(Pump(), 0) << "a pad plugged in holds nothing";
        return joystick;
    }

    // Detaches the device and closes the test's handle, but does not pump: the input learns of the
    // removal at the next Pump.
    void Unplug(SDL_Joystick* joystick) {
        // The instance id stays with a pad for as long as it is plugged in, while detaching wants
        // the current device index, so the loop looks the index up by id.
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) {
                EXPECT_EQ(SDL_JoystickDetachVirtual(i), 0) << SDL_GetError();
                break;
            }
        }
        SDL_JoystickClose(joystick);
        for (auto it = attached.begin(); it != attached.end(); ++it) {
            if (*it == joystick) {
                // Erasing makes the iterator invalid, so the loop has to stop here.
                attached.erase(it);
                break;
            }
        }
    }
};

struct PADINPUT {
    const char* name;
    bool isAxis;
    // MappingFor joins button n to joystick button n, and axes likewise, so this number can be
    // passed straight to the virtual joystick.
    int index;  // SDL game-controller button or axis
    // Not read for buttons, whose rows put 0 here.
    int value;  // axis value; buttons are pressed
    int mask;   // held while pressed
};

void PrintTo(const PADINPUT& c, std::ostream* os) {
    *os << c.name;
}

// VirtualPads is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class VirtualPadInputs : public VirtualPads, public ::testing::WithParamInterface<PADINPUT> {};

TEST_P(VirtualPadInputs, PressReachesTheMaskAndReleaseClearsIt) {
    const PADINPUT& c = GetParam();
    SDL_Joystick* pad = Plug();
    ASSERT_NE(pad, nullptr);
    if (c.isAxis) {
        // The values run from -32768 to 32767, just what Sint16 holds, so the cast changes none of
        // them.
        ASSERT_EQ(SDL_JoystickSetVirtualAxis(pad, c.index, static_cast<Sint16>(c.value)), 0);
    } else {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, c.index, SDL_PRESSED), 0);
    }
    // Only a change of the game's keys is sent, once.
    EXPECT_EQ(Pump(), c.mask != 0 ? 1 : 0);
    EXPECT_EQ(input.Mask(), c.mask);

    if (c.isAxis) {
        ASSERT_EQ(SDL_JoystickSetVirtualAxis(pad, c.index, 0), 0);
    } else {
        ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, c.index, SDL_RELEASED), 0);
    }
    // The release is one more change, so it is sent once as well. A row with mask 0, such as
    // "Back", must stay silent both times.
    EXPECT_EQ(Pump(), c.mask != 0 ? 1 : 0);
    EXPECT_EQ(input.Mask(), 0);
}

// The same button mapping as in the PadMask table, this time from real SDL events. Y, Back, the
// right stick and the trigger belong to no key, and 8000 must still fall inside the dead zone.
INSTANTIATE_TEST_SUITE_P(
    Inputs, VirtualPadInputs,
    ::testing::Values(PADINPUT{"A", false, SDL_CONTROLLER_BUTTON_A, 0, W},
                      PADINPUT{"B", false, SDL_CONTROLLER_BUTTON_B, 0, Q},
                      PADINPUT{"X", false, SDL_CONTROLLER_BUTTON_X, 0, Q},
                      PADINPUT{"Y", false, SDL_CONTROLLER_BUTTON_Y, 0, 0},
                      PADINPUT{"Start", false, SDL_CONTROLLER_BUTTON_START, 0, E},
                      PADINPUT{"Back", false, SDL_CONTROLLER_BUTTON_BACK, 0, 0},
                      PADINPUT{"DpadUp", false, SDL_CONTROLLER_BUTTON_DPAD_UP, 0, U},
                      PADINPUT{"DpadDown", false, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0, D},
                      PADINPUT{"DpadLeft", false, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, L},
                      PADINPUT{"DpadRight", false, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0, R},
                      PADINPUT{"StickLeft", true, SDL_CONTROLLER_AXIS_LEFTX, -32768, L},
                      PADINPUT{"StickRight", true, SDL_CONTROLLER_AXIS_LEFTX, 32767, R},
                      PADINPUT{"StickUp", true, SDL_CONTROLLER_AXIS_LEFTY, -32768, U},
                      PADINPUT{"StickDown", true, SDL_CONTROLLER_AXIS_LEFTY, 32767, D},
                      PADINPUT{"StickInDeadZone", true, SDL_CONTROLLER_AXIS_LEFTX, 8000, 0},
                      PADINPUT{"RightStick", true, SDL_CONTROLLER_AXIS_RIGHTX, 32767, 0},
                      PADINPUT{"Trigger", true, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VirtualPads, KeyboardAndPadsShareOneMask) {
    // The key goes down before any pad exists, so Plug also shows that an announcement sends
    // nothing while the mask is not empty.
    ASSERT_EQ(input.HandleEvent(KeyEvent(true, SDL_SCANCODE_RIGHT)), INPUT_KEYS);
    SDL_Joystick* first = Plug();
    SDL_Joystick* second = Plug();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);

    SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_X, SDL_PRESSED);
    Pump();
    // R comes from the keyboard, W from both pads and Q from the second pad alone.
    EXPECT_EQ(input.Mask(), R | W | Q);

    // The first pad letting go of a key the second still holds sends nothing.
    SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    EXPECT_EQ(Pump(), 0);
    EXPECT_EQ(input.Mask(), R | W | Q);

    // The pad's keys leave with it (SDL may let go of each first, so the
    // mask can be sent more than once); the keyboard's stay.
    Unplug(second);
    EXPECT_GE(Pump(), 1);
    // The first pad is still plugged in but let go of A earlier, so only the keyboard's Right
    // remains.
    EXPECT_EQ(input.Mask(), R);

    // A pad plugged in later works like the first.
    SDL_Joystick* third = Plug();
    ASSERT_NE(third, nullptr);
    SDL_JoystickSetVirtualButton(third, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
    EXPECT_EQ(Pump(), 1);
    // Right has been held on the keyboard since the start, and the new pad adds start to it.
    EXPECT_EQ(input.Mask(), R | E);

    EXPECT_EQ(input.HandleEvent(KeyEvent(false, SDL_SCANCODE_RIGHT)), INPUT_KEYS);
    // Letting go of the keyboard's key leaves what the third pad holds.
    EXPECT_EQ(input.Mask(), E);
}

TEST_F(VirtualPads, StickWobbleInsideTheDeadZoneSendsNothing) {
    SDL_Joystick* pad = Plug();
    ASSERT_NE(pad, nullptr);
    // Unlike keyboard events, pad events ask for a send only when the mask changes. The values go
    // both ways up to 8000, and the final 0 centres y again, so that the x moves below give Right
    // alone.
    for (int value : {3000, -5000, 7999, -8000, 0}) {
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(value));
        EXPECT_EQ(Pump(), 0) << value;
    }
    // 0 to 20000 crosses the edge of the dead zone and changes the mask once; 20000 to 30000
    // crosses nothing.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 20000);
    EXPECT_EQ(Pump(), 1);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 30000);
    EXPECT_EQ(Pump(), 0) << "further the same way is still Right";
    EXPECT_EQ(input.Mask(), R);
}

}  // namespace
