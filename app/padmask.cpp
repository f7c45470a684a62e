#include "app/padmask.h"

#include <algorithm>

#include "core/keys.h"

int PadMask(const PADSTATE& pad) {
    const bool* b = pad.buttons;
    const int x = pad.axes[PAD_AXIS_LEFT_X];
    const int y = pad.axes[PAD_AXIS_LEFT_Y];
    int mask = 0;
    // Each stick axis has its own dead zone, so a diagonal holds two arrows,
    // as two arrow keys would.
    if (b[PAD_BUTTON_DPAD_UP] || y < -PAD_DEAD_ZONE) mask |= KEY_UP;
    if (b[PAD_BUTTON_DPAD_DOWN] || y > PAD_DEAD_ZONE) mask |= KEY_DOWN;
    if (b[PAD_BUTTON_DPAD_LEFT] || x < -PAD_DEAD_ZONE) mask |= KEY_LEFT;
    if (b[PAD_BUTTON_DPAD_RIGHT] || x > PAD_DEAD_ZONE) mask |= KEY_RIGHT;
    if (b[PAD_BUTTON_SOUTH]) mask |= KEY_JUMP;
    // Either side button fires, whichever the thumb finds first.
    if (b[PAD_BUTTON_WEST] || b[PAD_BUTTON_EAST]) mask |= KEY_FIRE;
    if (b[PAD_BUTTON_START]) mask |= KEY_START;
    return mask;
}

PADSTATE* CPadSet::Find(int32_t id) {
    for (auto& p : pads)
        if (p.id == id) return &p.state;
    return nullptr;
}

bool CPadSet::Has(int32_t id) const {
    return std::any_of(pads.begin(), pads.end(), [id](const PADENTRY& p) { return p.id == id; });
}

void CPadSet::Add(int32_t id) {
    // A pad announced twice keeps what it holds.
    if (!Has(id)) pads.push_back({id, PADSTATE{}});
}

void CPadSet::Remove(int32_t id) {
    pads.erase(
        std::remove_if(pads.begin(), pads.end(), [id](const PADENTRY& p) { return p.id == id; }),
        pads.end());
}

void CPadSet::SetButton(int32_t id, int button, bool down) {
    PADSTATE* pad = Find(id);
    if (pad != nullptr && button >= 0 && button < PAD_BUTTON_COUNT) pad->buttons[button] = down;
}

void CPadSet::SetAxis(int32_t id, int axis, int value) {
    PADSTATE* pad = Find(id);
    if (pad != nullptr && axis >= 0 && axis < PAD_AXIS_COUNT) pad->axes[axis] = value;
}

int CPadSet::Mask() const {
    int mask = 0;
    for (const auto& p : pads)
        mask |= PadMask(p.state);
    return mask;
}
