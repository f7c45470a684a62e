// Gamepads as the game's seven keys: which key bits a pad's buttons and left
// stick hold down, and the OR of every pad that is plugged in. Knows nothing
// of the device layer, so the shell feeds it whatever its gamepad API reports.
#pragma once

#include <cstdint>
#include <vector>

// The pad buttons the game listens to, named by position so that any
// controller layout reads the same.
enum {
    PAD_BUTTON_SOUTH = 0,
    PAD_BUTTON_EAST,
    PAD_BUTTON_WEST,
    PAD_BUTTON_NORTH,
    PAD_BUTTON_START,
    PAD_BUTTON_DPAD_UP,
    PAD_BUTTON_DPAD_DOWN,
    PAD_BUTTON_DPAD_LEFT,
    PAD_BUTTON_DPAD_RIGHT,
    PAD_BUTTON_COUNT
};

enum { PAD_AXIS_LEFT_X = 0, PAD_AXIS_LEFT_Y, PAD_AXIS_COUNT };

// Stick travel (of 32767) that counts as no direction: worn sticks rest a few
// thousand off centre, and the hero must not creep.
constexpr int PAD_DEAD_ZONE = 8000;

// One pad as last reported. Axes run from -32768 to 32767, negative being left
// and up.
struct PADSTATE {
    bool buttons[PAD_BUTTON_COUNT] = {};
    int axes[PAD_AXIS_COUNT] = {};
};

// The key bits one pad holds down.
int PadMask(const PADSTATE& pad);

// Every pad that is plugged in, by the device layer's id for it. Events for an
// id that was never added (or was removed) change nothing.
class CPadSet {
public:
    void Add(int32_t id);
    void Remove(int32_t id);
    void SetButton(int32_t id, int button, bool down);
    void SetAxis(int32_t id, int axis, int value);
    bool Has(int32_t id) const;
    // The OR of all pads' key bits.
    int Mask() const;

private:
    struct PADENTRY {
        int32_t id;
        PADSTATE state;
    };
    std::vector<PADENTRY> pads;

    PADSTATE* Find(int32_t id);
};
