// The key mask the shell sends to the controller on every key message.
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
