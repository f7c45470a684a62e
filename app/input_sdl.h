// The SDL shell's input: the keyboard and every plugged-in gamepad folded into
// the game's one key mask, and the shell's own keys (fullscreen, pause, mute,
// Escape), which the game never sees. Keys are bound by scancode, so a
// binding means a place on the keyboard whatever its layout.
#pragma once

#include <SDL.h>

#include <vector>

#include "app/bindings.h"
#include "app/padmask.h"

// What an event asks of the shell.
enum {
    INPUT_NONE = 0,    // nothing
    INPUT_KEYS,        // send Mask() to the controller
    INPUT_FULLSCREEN,  // toggle fullscreen; the game is told nothing
    INPUT_PAUSE,       // pause, or go on
    INPUT_MUTE,        // sound off, or on again
    INPUT_ESCAPE,      // pause, or quit when paused
    INPUT_ACTION,      // another of the shell's keys: Action() says which
};

class CInputSdl {
public:
    CInputSdl();
    void SetBindings(const BINDINGS& bindings);
    // Handles one event of any kind; events that are not input give
    // INPUT_NONE. Gamepads are opened as SDL announces them.
    int HandleEvent(const SDL_Event& event);
    // The keyboard's keys ORed with every pad's.
    int Mask() const;
    // The ACTION_ of the last INPUT_ACTION.
    int Action() const { return action; }
    // A key bound to `action` is held down.
    bool Held(int action) const;
    // Closes the pads; due before the game controller subsystem quits, which
    // would free them behind our back.
    void ClosePads();

private:
    BINDINGS bindings;
    // Every key down as told by the key events so far, by scancode; so the
    // keypad Enter let go leaves Return down, and one of two keys bound to
    // jump let go leaves the other holding it.
    bool held[SDL_NUM_SCANCODES] = {};
    CPadSet pads;
    int action = 0;
    struct OPENPAD {
        SDL_JoystickID id;
        SDL_GameController* controller;
    };
    std::vector<OPENPAD> open;

    int HandleKey(const SDL_KeyboardEvent& key);
    void OpenPad(int deviceIndex);
    void ClosePad(SDL_JoystickID id);
};
