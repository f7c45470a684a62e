// The key mask the shell sends on every key message, and the direction codes
// the controller sends to the hero.
#pragma once

enum {
    KEY_UP = 0x01,
    KEY_DOWN = 0x02,
    KEY_LEFT = 0x04,
    KEY_RIGHT = 0x08,
    KEY_JUMP = 0x10,
    KEY_FIRE = 0x20,
    KEY_START = 0x40,
};

enum { DIR_NONE = 0, DIR_UP = 1, DIR_DOWN = 2, DIR_LEFT = 3, DIR_RIGHT = 4 };
