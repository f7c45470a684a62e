// The SDL shell's input: the keyboard and every plugged-in gamepad folded into
// the game's one key mask, and the fullscreen keys, which the game never sees.
#pragma once

#include <SDL.h>

#include <vector>

#include "app/padmask.h"

// What an event asks of the shell.
enum {
    INPUT_NONE = 0,    // nothing
    INPUT_KEYS,        // send Mask() to the controller
    INPUT_FULLSCREEN,  // toggle fullscreen; the game is told nothing
};

// Which of the game's keys are down, as told by the key events so far. Keypad
// Enter is kept apart from Return so that releasing one leaves the other down.
struct KEYSTATE {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;
    bool jump = false;
    bool fire = false;
    bool enter = false;
    bool keypadEnter = false;
};

class CInputSdl {
public:
    // Handles one event of any kind; events that are not input give
    // INPUT_NONE. Gamepads are opened as SDL announces them.
    int HandleEvent(const SDL_Event& event);
    // The keyboard's keys ORed with every pad's.
    int Mask() const;
    // Closes the pads; due before the game controller subsystem quits, which
    // would free them behind our back.
    void ClosePads();

private:
    KEYSTATE keys;
    CPadSet pads;
    struct OPENPAD {
        SDL_JoystickID id;
        SDL_GameController* controller;
    };
    std::vector<OPENPAD> open;

    int HandleKey(const SDL_KeyboardEvent& key);
    void OpenPad(int deviceIndex);
    void ClosePad(SDL_JoystickID id);
};
