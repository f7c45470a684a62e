// Which keys do what: the actions a key can be bound to, the names of the
// keys, and for each key both a USB HID keyboard usage (what SDL calls a
// scancode: a physical position) and the Windows virtual-key code, so both
// shells read the same names. No platform header: the numbers are plain ints.
#pragma once

#include <string>
#include <vector>

// What a bound key does. The first seven are the game's key bits; the rest
// belong to the shell and never reach the game.
enum {
    ACTION_UP,
    ACTION_DOWN,
    ACTION_LEFT,
    ACTION_RIGHT,
    ACTION_JUMP,
    ACTION_FIRE,
    ACTION_START,
    ACTION_PAUSE,
    ACTION_MUTE,
    ACTION_FULLSCREEN,
    ACTION_SLOW,
    ACTION_STEP,
    ACTION_FAST,
    ACTION_SEEK_BACK,
    ACTION_SEEK_FORWARD,
    ACTION_TIMER,
    ACTION_REWIND,
    ACTION_SAVE_STATE,
    ACTION_LOAD_STATE,
    ACTION_SLOT_1,  // ...to ACTION_SLOT_1 + STATE_SLOTS - 1
    ACTION_SLOT_2,
    ACTION_SLOT_3,
    ACTION_SLOT_4,
    ACTION_COUNT
};

// The savestate slots, one key each to choose the one saving and loading use.
constexpr int STATE_SLOTS = ACTION_COUNT - ACTION_SLOT_1;

struct ACTIONINFO {
    const char* name;     // the setting's name, e.g. "jump"
    int keyBit;           // KEY_* for the game's keys, 0 for the shell's
    const char* keys;     // the default binding, as written in the settings file
    const char* comment;  // what the key does
    // Added after players had bound keys of their own: a key the settings
    // file binds to another action is that action's, and this one goes
    // without it, so no binding a player made stops working.
    bool yields = false;
};
extern const ACTIONINFO actions[ACTION_COUNT];

struct KEYNAME {
    std::string name;  // as written in the settings file, matched ignoring case
    int usage;         // USB HID usage on the keyboard page (= SDL_Scancode)
    int vk;            // Windows virtual-key code
};
// Every key that can be bound, one row each.
const std::vector<KEYNAME>& KeyNames();

// The keys bound to each action, as indices into KeyNames().
struct BINDINGS {
    std::vector<int> keys[ACTION_COUNT];
};

// The text without white space at either end, as the player's key lists and
// settings file are read.
std::string Trim(const std::string& s);
// Every action bound to its default keys (ACTIONINFO::keys).
BINDINGS DefaultBindings();
// The index in KeyNames() of a key named in any case, or by a common other
// name (Return, Esc, Spacebar); -1 when there is no such key.
int KeyIndex(const std::string& name);
// "W, Z, Space" -> key indices. False (and `error` says which name) when a
// name is unknown, names Escape (kept by the shells) or the list is empty.
bool ParseKeyList(const std::string& text, std::vector<int>* keys, std::string* error);
// The keys of `action` as the help screen names them: "W" or "W, Z".
std::string KeyListText(const BINDINGS& bindings, int action);
// The game's key mask for the keys held down, told key by key.
int MaskFromHeld(const BINDINGS& bindings, bool (*held)(const KEYNAME& key, void* data),
                 void* data);
// The actions bound to the key with HID usage `usage`, as a bit per action.
unsigned ActionsOfUsage(const BINDINGS& bindings, int usage);
