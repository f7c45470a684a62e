#include "app/input_sdl.h"

#include "app/settings.h"
#include "core/keys.h"

namespace {

// The pad button the game listens to, or -1.
int PadButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return PAD_BUTTON_SOUTH;
        case SDL_CONTROLLER_BUTTON_B: return PAD_BUTTON_EAST;
        case SDL_CONTROLLER_BUTTON_X: return PAD_BUTTON_WEST;
        case SDL_CONTROLLER_BUTTON_Y: return PAD_BUTTON_NORTH;
        case SDL_CONTROLLER_BUTTON_START: return PAD_BUTTON_START;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PAD_BUTTON_DPAD_UP;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PAD_BUTTON_DPAD_DOWN;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PAD_BUTTON_DPAD_LEFT;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PAD_BUTTON_DPAD_RIGHT;
        default: return -1;
    }
}

int PadAxis(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return PAD_AXIS_LEFT_X;
        case SDL_CONTROLLER_AXIS_LEFTY: return PAD_AXIS_LEFT_Y;
        default: return -1;
    }
}

bool IsEnter(SDL_Scancode key) {
    return key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER;
}

bool IsHeld(const KEYNAME& key, void* data) {
    const bool* held = static_cast<const bool*>(data);
    return key.usage >= 0 && key.usage < SDL_NUM_SCANCODES && held[key.usage];
}

}  // namespace

CInputSdl::CInputSdl() : bindings(DefaultSettings().bindings) {}

void CInputSdl::SetBindings(const BINDINGS& b) {
    bindings = b;
}

int CInputSdl::Mask() const {
    return MaskFromHeld(bindings, IsHeld, const_cast<bool*>(held)) | pads.Mask();
}

bool CInputSdl::Held(int a) const {
    for (int k : bindings.keys[a])
        if (held[KeyNames()[k].usage]) return true;
    return false;
}

int CInputSdl::HandleKey(const SDL_KeyboardEvent& key) {
    const SDL_Scancode code = key.keysym.scancode;
    if (code < 0 || code >= SDL_NUM_SCANCODES) return INPUT_NONE;
    const bool pressed = key.type == SDL_KEYDOWN;
    const bool first = pressed && key.repeat == 0;
    const unsigned bound = ActionsOfUsage(bindings, code);
    // The shell's keys never reach the game: an Alt+Enter must not start a
    // game. Held down, they act once.
    if (code == SDL_SCANCODE_ESCAPE) return first ? INPUT_ESCAPE : INPUT_NONE;
    if ((bound & (1u << ACTION_FULLSCREEN)) ||
        (pressed && IsEnter(code) && (key.keysym.mod & KMOD_ALT))) {
        return first ? INPUT_FULLSCREEN : INPUT_NONE;
    }
    if (bound & (1u << ACTION_PAUSE)) return first ? INPUT_PAUSE : INPUT_NONE;
    if (bound & (1u << ACTION_MUTE)) return first ? INPUT_MUTE : INPUT_NONE;
    if (bound & (1u << ACTION_FAST | 1u << ACTION_REWIND)) {
        // Read as held at each tick, never sent to the game.
        held[code] = pressed;
        return INPUT_NONE;
    }
    // Step and seek go on as the key repeats; the others act once a press.
    for (int a = ACTION_SLOW; a < ACTION_COUNT; ++a) {
        if (a != ACTION_FAST && a != ACTION_REWIND && (bound & (1u << a))) {
            action = a;
            const bool repeats =
                a == ACTION_STEP || a == ACTION_SEEK_BACK || a == ACTION_SEEK_FORWARD;
            return pressed && (first || repeats) ? INPUT_ACTION : INPUT_NONE;
        }
    }
    // An Enter let go that the game never saw go down is the end of an
    // Alt+Enter. One the game did see must go through, Alt or not, or Enter
    // would stay held and the next press would start nothing.
    if (!pressed && IsEnter(code) && !held[code]) return INPUT_NONE;
    // Every other key event sends the mask, auto-repeat and keys the game
    // ignores included.
    held[code] = pressed;
    return INPUT_KEYS;
}

void CInputSdl::OpenPad(int deviceIndex) {
    // A pad that will not open leaves the keyboard and the other pads as
    // they are.
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (pads.Has(id)) {
        // Announced twice: the second open only counted a reference.
        SDL_GameControllerClose(controller);
        return;
    }
    pads.Add(id);
    open.push_back({id, controller});
}

void CInputSdl::ClosePad(SDL_JoystickID id) {
    pads.Remove(id);
    for (auto it = open.begin(); it != open.end(); ++it) {
        if (it->id == id) {
            SDL_GameControllerClose(it->controller);
            open.erase(it);
            return;
        }
    }
}

void CInputSdl::ClosePads() {
    for (const auto& pad : open)
        SDL_GameControllerClose(pad.controller);
    open.clear();
    pads = CPadSet();
}

int CInputSdl::HandleEvent(const SDL_Event& event) {
    // Pad events are passed on only when they change what the pads hold, so
    // a stick wobbling inside its dead zone sends nothing.
    const int padsBefore = pads.Mask();
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: return HandleKey(event.key);
        case SDL_CONTROLLERDEVICEADDED: OpenPad(event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Whatever the pad held is let go with it.
            ClosePad(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            pads.SetButton(event.cbutton.which, PadButton(event.cbutton.button),
                           event.cbutton.state == SDL_PRESSED);
            break;
        case SDL_CONTROLLERAXISMOTION:
            pads.SetAxis(event.caxis.which, PadAxis(event.caxis.axis), event.caxis.value);
            break;
        default: return INPUT_NONE;
    }
    return pads.Mask() != padsBefore ? INPUT_KEYS : INPUT_NONE;
}
