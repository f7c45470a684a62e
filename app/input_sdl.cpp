#include "app/input_sdl.h"

#include "core/keys.h"

namespace {

// Records one key-down or key-up; keys the game does not use change nothing.
void TrackKey(KEYSTATE& keys, SDL_Keycode key, bool pressed) {
    switch (key) {
        case SDLK_UP: keys.up = pressed; break;
        case SDLK_DOWN: keys.down = pressed; break;
        case SDLK_LEFT: keys.left = pressed; break;
        case SDLK_RIGHT: keys.right = pressed; break;
        case SDLK_w: keys.jump = pressed; break;
        case SDLK_q: keys.fire = pressed; break;
        case SDLK_RETURN: keys.enter = pressed; break;
        case SDLK_KP_ENTER: keys.keypadEnter = pressed; break;
        default: break;
    }
}

int KeyMask(const KEYSTATE& keys) {
    int mask = 0;
    if (keys.up) mask |= KEY_UP;
    if (keys.down) mask |= KEY_DOWN;
    if (keys.left) mask |= KEY_LEFT;
    if (keys.right) mask |= KEY_RIGHT;
    if (keys.jump) mask |= KEY_JUMP;
    if (keys.fire) mask |= KEY_FIRE;
    if (keys.enter || keys.keypadEnter) mask |= KEY_START;
    return mask;
}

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

bool IsEnter(SDL_Keycode key) {
    return key == SDLK_RETURN || key == SDLK_KP_ENTER;
}

}  // namespace

int CInputSdl::Mask() const {
    return KeyMask(keys) | pads.Mask();
}

int CInputSdl::HandleKey(const SDL_KeyboardEvent& key) {
    const SDL_Keycode sym = key.keysym.sym;
    const bool pressed = key.type == SDL_KEYDOWN;
    // The fullscreen keys belong to the shell: an Alt+Enter must not start a
    // game. Held down, they toggle once.
    if (sym == SDLK_F11 || (pressed && IsEnter(sym) && (key.keysym.mod & KMOD_ALT))) {
        return pressed && key.repeat == 0 ? INPUT_FULLSCREEN : INPUT_NONE;
    }
    // An Enter let go that the game never saw go down is the end of an
    // Alt+Enter. One the game did see must go through, Alt or not, or Enter
    // would stay held and the next press would start nothing.
    if (!pressed && IsEnter(sym)) {
        const bool held = sym == SDLK_RETURN ? keys.enter : keys.keypadEnter;
        if (!held) return INPUT_NONE;
    }
    // Every other key event sends the mask, auto-repeat and keys the game
    // ignores included.
    TrackKey(keys, sym, pressed);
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
