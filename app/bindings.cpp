/*
 * Key lists from the settings file become row numbers of one fixed key table, and the queries
 * further down answer from those rows what a held or pressed key does. The table is built once, on
 * first use, and its order must then stay put because bindings store bare indices into it. Parsing
 * splits the text, trims each piece and looks it up; the queries go back from index to row for the
 * name or usage. Default bindings take the same route as a player's own, so their strings obey the
 * same rules.
 */
#include "app/bindings.h"

#include <cctype>

#include "core/keys.h"

// Rows must stand in the order of the ACTION_ enum, which indexes this array directly. A row left
// out would still compile, shifting those after it and leaving a null key string at the end.
const ACTIONINFO actions[ACTION_COUNT] = {
    {"up", KEY_UP, "Up", "press up"},
    {"down", KEY_DOWN, "Down", "press down"},
    {"left", KEY_LEFT, "Left", "walk left"},
    {"right", KEY_RIGHT, "Right", "walk right"},
    {"jump", KEY_JUMP, "W", "jump"},
    {"fire", KEY_FIRE, "Q", "fire, and to run while held"},
    {"start", KEY_START, "Enter, KP_Enter", "start a game"},
    {"pause", 0, "P, Pause", "pause and go on (Escape pauses too)"},
    {"toggle_mute", 0, "M", "turn the sound off and on"},
    {"toggle_fullscreen", 0, "F11", "go to the whole screen and back (Alt+Enter too)"},
    {"slow_motion", 0, "S", "play at 50 %, 25 %, 12 % and full speed in turn"},
    {"step", 0, "Period", "step one tick forward while paused, with the keys held (pausing first)"},
    {"fast_forward", 0, "Tab", "play a shown tape four times as fast while held"},
    {"seek_back", 0, "PageUp", "take a shown tape 5 seconds back"},
    {"seek_forward", 0, "PageDown", "take a shown tape 5 seconds on"},
    {"toggle_timer", 0, "T", "show the run's timer, the level's, and none in turn"},
    {"rewind", 0, "Backspace", "go back a tick at a time while held (in play and recording)", true},
    {"save_state", 0, "F5", "save the game in the chosen slot", true},
    {"load_state", 0, "F8", "load the chosen slot's game", true},
    {"state_slot_1", 0, "1", "choose savestate slot 1 (the one chosen at start)", true},
    {"state_slot_2", 0, "2", "choose savestate slot 2", true},
    {"state_slot_3", 0, "3", "choose savestate slot 3", true},
    {"state_slot_4", 0, "4", "choose savestate slot 4", true},
};

namespace {

std::vector<KEYNAME> MakeKeyNames() {
    std::vector<KEYNAME> names;
    // Both numberings run in alphabetical order: W is i = 22, so usage 26 and virtual key 0x57.
    for (int i = 0; i < 26; ++i)
        names.push_back({std::string(1, static_cast<char>('A' + i)), 4 + i, 'A' + i});
    // HID puts 0 after 9; the virtual keys are the digits' own codes.
    for (int i = 0; i < 10; ++i)
        names.push_back({std::to_string(i), i == 0 ? 39 : 29 + i, '0' + i});
    // F1 to F12 take usages 58 to 69 and virtual keys 0x70 to 0x7B.
    for (int i = 0; i < 12; ++i)
        names.push_back({"F" + std::to_string(i + 1), 58 + i, 0x70 + i});
    // As in the digit row, 0 comes last in HID: KP_1 is 89, KP_9 is 97 and KP_0 is 98.
    for (int i = 0; i < 10; ++i)
        names.push_back({"KP_" + std::to_string(i), i == 0 ? 98 : 88 + i, 0x60 + i});
    static const KEYNAME others[] = {
        {"Up", 82, 0x26},
        {"Down", 81, 0x28},
        {"Left", 80, 0x25},
        {"Right", 79, 0x27},
        {"Enter", 40, 0x0D},
        {"Escape", 41, 0x1B},
        {"Backspace", 42, 0x08},
        {"Tab", 43, 0x09},
        {"Space", 44, 0x20},
        {"Minus", 45, 0xBD},
        {"Equals", 46, 0xBB},
        {"LeftBracket", 47, 0xDB},
        {"RightBracket", 48, 0xDD},
        {"Backslash", 49, 0xDC},
        {"Semicolon", 51, 0xBA},
        {"Apostrophe", 52, 0xDE},
        {"Grave", 53, 0xC0},
        {"Comma", 54, 0xBC},
        {"Period", 55, 0xBE},
        {"Slash", 56, 0xBF},
        {"CapsLock", 57, 0x14},
        {"PrintScreen", 70, 0x2C},
        {"ScrollLock", 71, 0x91},
        {"Pause", 72, 0x13},
        {"Insert", 73, 0x2D},
        {"Home", 74, 0x24},
        {"PageUp", 75, 0x21},
        {"Delete", 76, 0x2E},
        {"End", 77, 0x23},
        {"PageDown", 78, 0x22},
        {"NumLock", 83, 0x90},
        {"KP_Divide", 84, 0x6F},
        {"KP_Multiply", 85, 0x6A},
        {"KP_Minus", 86, 0x6D},
        {"KP_Plus", 87, 0x6B},
        // Windows tells the two Enter keys apart only by a flag of the
        // message, not by GetKeyState: both are VK_RETURN there.
        {"KP_Enter", 88, 0x0D},
        {"KP_Period", 99, 0x6E},
        {"LCtrl", 224, 0xA2},
        {"LShift", 225, 0xA0},
        {"LAlt", 226, 0xA4},
        {"RCtrl", 228, 0xA3},
        {"RShift", 229, 0xA1},
        {"RAlt", 230, 0xA5},
    };
    // The loops above filled indices 0 to 57, so Up lands at 58.
    for (const KEYNAME& k : others)
        names.push_back(k);
    return names;
}

// Other names players write for a key, each with the key's own name.
const struct {
    const char* alias;
    const char* name;
} aliases[] = {
    {"Return", "Enter"},
    {"KP_Return", "KP_Enter"},
    {"Esc", "Escape"},
    {"Spacebar", "Space"},
};

// The shells keep Escape for pause and quit, before any binding is asked.
bool Unbindable(const std::string& name) {
    // An exact comparison is enough because ParseKeyList passes the table's own spelling: "esc"
    // has already become "Escape" by then.
    return name == "Escape";
}

bool SameName(const std::string& a, const std::string& b) {
    // Equal lengths let the loop index both strings by one counter.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values, which a plain char above 0x7F may be.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    // Stopping at b keeps text of nothing but white space from running past its start; it comes
    // out empty.
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return s.substr(b, e - b);
}

BINDINGS DefaultBindings() {
    BINDINGS defaults;
    for (int a = 0; a < ACTION_COUNT; ++a) {
        std::string why;
        // The message is dropped; a default that failed to parse would leave its action with no
        // keys.
        ParseKeyList(actions[a].keys, &defaults.keys[a], &why);
    }
    return defaults;
}

const std::vector<KEYNAME>& KeyNames() {
    static const std::vector<KEYNAME> names = MakeKeyNames();
    return names;
}

// An alias is swapped for the key's own name first, then the table is searched row by row.
int KeyIndex(const std::string& name) {
    std::string own = name;
    for (const auto& a : aliases)
        if (SameName(name, a.alias)) own = a.name;
    const std::vector<KEYNAME>& names = KeyNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (SameName(own, names[i].name)) return static_cast<int>(i);
    return -1;
}

// The caller's list is replaced only once the whole text has parsed, so a failure leaves it as it
// was.
bool ParseKeyList(const std::string& text, std::vector<int>* keys, std::string* error) {
    std::vector<int> found;
    const std::vector<KEYNAME>& names = KeyNames();
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        const std::string name = Trim(
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        int index = KeyIndex(name);
        // Empty text, "W,,Z" and a trailing comma all give an empty piece, which matches no key
        // and gets its own message.
        if (index < 0) {
            *error = name.empty() ? "a key name is missing" : "no key is called '" + name + "'";
            return false;
        }
        if (Unbindable(names[index].name)) {
            *error = names[index].name + " cannot be bound: it pauses and quits";
            return false;
        }
        // Duplicates are compared by index, so "Enter, Return" is stored as one key.
        bool twice = false;
        for (int k : found)
            twice = twice || k == index;
        if (!twice) found.push_back(index);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    *keys = found;
    return true;
}

// Names come out in the table's spelling whatever the player typed, "return" as "Enter". An action
// without keys gives empty text, which ParseKeyList would refuse.
std::string KeyListText(const BINDINGS& bindings, int action) {
    std::string text;
    for (int k : bindings.keys[action]) {
        if (!text.empty()) text += ", ";
        text += KeyNames()[k].name;
    }
    return text;
}

int MaskFromHeld(const BINDINGS& bindings, bool (*held)(const KEYNAME& key, void* data),
                 void* data) {
    int mask = 0;
    for (int a = 0; a < ACTION_COUNT; ++a) {
        if (actions[a].keyBit == 0) continue;
        for (int k : bindings.keys[a]) {
            if (held(KeyNames()[k], data)) {
                mask |= actions[a].keyBit;
                // One held key is enough to set the bit, so the action's other keys are not asked
                // about.
                break;
            }
        }
    }
    return mask;
}

// Bits here are action numbers, not KEY_ values: a key bound to both start (6) and pause (7) gives
// 0xC0. An unbound usage gives 0.
unsigned ActionsOfUsage(const BINDINGS& bindings, int usage) {
    unsigned found = 0;
    for (int a = 0; a < ACTION_COUNT; ++a)
        for (int k : bindings.keys[a])
            if (KeyNames()[k].usage == usage) found |= 1u << a;
    return found;
}
