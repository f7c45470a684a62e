/*
 * Turns settings text into a SETTINGS and back, driven by one table that gives each setting its
 * name, default, parser and formatter. Defaults, single settings and whole files all go through
 * the table's parsers, so a value is judged the same wherever it comes from. Reading a file
 * applies its lines in order and settles keys bound to two actions only at the end. Writing back
 * finds the places of changed values with the same line scanner the reader uses and leaves the
 * rest of the player's text as it was.
 */
#include "app/settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

namespace {

constexpr int MAX_SCALE = 16;
// The least width and height are those of the picture at scale 1.
constexpr int MIN_W = 288, MIN_H = 256, MAX_SIDE = 16384;

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool ParseBool(const std::string& text, bool* value) {
    const std::string t = Lower(text);
    if (t == "true" || t == "yes" || t == "on" || t == "1") {
        *value = true;
        return true;
    }
    if (t == "false" || t == "no" || t == "off" || t == "0") {
        *value = false;
        return true;
    }
    return false;
}

// A whole number in [lo, hi], written in decimal digits only.
bool ParseInt(const std::string& text, int lo, int hi, int* value) {
    // Nine digits make at most 999999999, which fits a 32-bit int, so atoi below cannot overflow.
    // The length is that of the text, so leading zeros count towards it.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    const int v = std::atoi(text.c_str());
    if (v < lo || v > hi) return false;
    *value = v;
    return true;
}

// Each setting's reader and writer; `arg` is used by the key bindings only.
bool* BoolField(SETTINGS* s, int arg) {
    // The numbers are the `arg` values that MakeDefs gives the true-or-false settings; a new one
    // needs its own case here, or it lands on pauseOnFocusLoss.
    switch (arg) {
        case 0: return &s->fullscreen;
        case 1: return &s->mute;
        default: return &s->pauseOnFocusLoss;
    }
}
bool ParseBoolSetting(const std::string& t, SETTINGS* s, int arg, std::string*) {
    return ParseBool(t, BoolField(s, arg));
}
std::string FormatBoolSetting(const SETTINGS& s, int arg) {
    // The cast only lets BoolField serve both directions; the field is read and never written
    // here.
    return *BoolField(const_cast<SETTINGS*>(&s), arg) ? "true" : "false";
}

bool ParseScale(const std::string& t, SETTINGS* s, int, std::string*) {
    if (Lower(t) == "auto") {
        // 0 stands for auto. ParseInt starts at 1, so a player who writes 0 is refused instead of
        // getting auto by accident.
        s->scale = 0;
        return true;
    }
    return ParseInt(t, 1, MAX_SCALE, &s->scale);
}
std::string FormatScale(const SETTINGS& s, int) {
    return s.scale == 0 ? "auto" : std::to_string(s.scale);
}

bool ParseWindowSize(const std::string& t, SETTINGS* s, int, std::string*) {
    if (Lower(t) == "none") {
        s->windowW = s->windowH = 0;
        return true;
    }
    // Lower lets "640X512" pass as well; the text is then split at index 3 into 640 and 512. A
    // space beside the x fails, as ParseInt takes digits only.
    const size_t x = Lower(t).find('x');
    int w = 0, h = 0;
    if (x == std::string::npos || !ParseInt(t.substr(0, x), MIN_W, MAX_SIDE, &w) ||
        !ParseInt(t.substr(x + 1), MIN_H, MAX_SIDE, &h))
        return false;
    // Stored only once both sides have parsed, so the width and height are either both 0 (none) or
    // both in range. FormatWindowSize relies on this and tests the width alone.
    s->windowW = w;
    s->windowH = h;
    return true;
}
std::string FormatWindowSize(const SETTINGS& s, int) {
    if (s.windowW == 0) return "none";
    return std::to_string(s.windowW) + "x" + std::to_string(s.windowH);
}

bool ParseVolume(const std::string& t, SETTINGS* s, int, std::string*) {
    return ParseInt(t, 0, 100, &s->volume);
}
std::string FormatVolume(const SETTINGS& s, int) {
    return std::to_string(s.volume);
}

bool ParseSoundLatency(const std::string& t, SETTINGS* s, int, std::string*) {
    const std::string l = Lower(t);
    if (l != "normal" && l != "low") return false;
    s->lowSoundLatency = l == "low";
    return true;
}
std::string FormatSoundLatency(const SETTINGS& s, int) {
    return s.lowSoundLatency ? "low" : "normal";
}

bool ParseLanguage(const std::string& t, SETTINGS* s, int, std::string*) {
    const std::string l = Lower(t);
    if (l != "auto" && l != "en" && l != "zh") return false;
    // The lower-case form is what is kept, so "EN" in a file is held and written as "en".
    s->language = l;
    return true;
}
// The order of TIMER_OFF, TIMER_RUN, TIMER_LEVEL.
const char* const TIMER_MODES[] = {"off", "run", "level"};
bool ParseTimer(const std::string& t, SETTINGS* s, int, std::string*) {
    for (int m = 0; m < 3; ++m) {
        if (Lower(t) == TIMER_MODES[m]) {
            // The index into TIMER_MODES is the stored value, and FormatTimer uses it as an index
            // unchecked: `timer` must stay within 0..2.
            s->timer = m;
            return true;
        }
    }
    return false;
}
std::string FormatTimer(const SETTINGS& s, int) {
    return TIMER_MODES[s.timer];
}

std::string FormatLanguage(const SETTINGS& s, int) {
    return s.language;
}

bool ParseKeys(const std::string& t, SETTINGS* s, int action, std::string* why) {
    // The list is parsed straight into the action's keys, so a refusal may come after they were
    // touched. ApplySetting therefore parses into a copy.
    return ParseKeyList(t, &s->bindings.keys[action], why);
}
std::string FormatKeys(const SETTINGS& s, int action) {
    return KeyListText(s.bindings, action);
}

// The last two values of each row are `arg`, handed to the parser and formatter, and `kept`, which
// lets KeptConfigText write the setting back to the player's file.
std::vector<SETTINGDEF> MakeDefs() {
    std::vector<SETTINGDEF> defs = {
        {"fullscreen", "false", "start on the whole screen", "true or false", ParseBoolSetting,
         FormatBoolSetting, 0, false},
        {"scale", "auto",
         "the picture's size in whole times 288 x 256; auto: the largest that fits the desktop",
         "1..16 or auto", ParseScale, FormatScale, 0, false},
        {"window_size", "none", "the window's size as the player last left it (kept by the game)",
         "WIDTHxHEIGHT or none", ParseWindowSize, FormatWindowSize, 0, true},
        {"volume", "100", "sound volume", "0..100", ParseVolume, FormatVolume, 0, true},
        {"mute", "false", "start with the sound off (kept when the mute key toggles it)",
         "true or false", ParseBoolSetting, FormatBoolSetting, 1, true},
        {"sound_latency", "normal",
         "low: effects heard sooner, in shorter sound blocks a busy machine may stutter on; "
         "the Windows program plays normal",
         "normal or low", ParseSoundLatency, FormatSoundLatency, 0, false},
        {"language", "auto", "language of the help screen; auto: the desktop's", "auto, en or zh",
         ParseLanguage, FormatLanguage, 0, false},
        {"pause_on_focus_loss", "false", "pause when the window loses the focus", "true or false",
         ParseBoolSetting, FormatBoolSetting, 2, false},
        {"timer", "off",
         "a timer in the corner: the run's time from a game's start, or the level's",
         "off, run or level", ParseTimer, FormatTimer, 0, false},
    };
    // Each action becomes a setting whose `arg` is the action's index, the same index that the
    // bindings and RefuseSharedKeys's `from` go by.
    for (int a = 0; a < ACTION_COUNT; ++a) {
        defs.push_back({actions[a].name, actions[a].keys,
                        std::string("keys to ") + actions[a].comment, "key names, comma between",
                        ParseKeys, FormatKeys, a, false});
    }
    return defs;
}

bool IsBinding(const SETTINGDEF& d) {
    // Only the key settings use this parser, so the function pointer is enough to tell them apart.
    return d.parse == ParseKeys;
}

// One line of a settings file, as both the reader and the writer see it:
// positions are into the whole text, so the writer can change a value's
// bytes and nothing else.
enum { LINE_BLANK, LINE_COMMENT, LINE_SECTION, LINE_ENTRY, LINE_JUNK, LINE_NUL };
// The value is the half-open range [valueBegin, valueEnd), equal ends meaning an empty value. Both
// stay 0 for anything but a LINE_ENTRY.
struct CONFIGLINE {
    int number;
    int kind;
    std::string key;  // LINE_ENTRY, or the section's name
    size_t valueBegin, valueEnd;
};

bool Blank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Calls `each` for every line of `text` in order. A line ends at '\n'; a
// '\r' before it is white space. A trailing comment (from '#' or ';' on)
// is no part of a value: no value of ours holds either.
template <class EACH>
void EachLine(const std::string& text, EACH each) {
    size_t begin = 0;
    // Some Windows editors start a file with a byte-order mark.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) begin = 3;
    for (int number = 1; begin < text.size(); ++number) {
        size_t end = text.find('\n', begin);
        if (end == std::string::npos) end = text.size();
        CONFIGLINE line{number, LINE_BLANK, "", 0, 0};
        size_t p = begin;
        while (p < end && Blank(text[p]))
            ++p;
        // Tested before the other kinds, so a NUL anywhere in the line, even in a comment, makes
        // the whole line LINE_NUL.
        if (std::memchr(text.data() + begin, '\0', end - begin) != nullptr) {
            line.kind = LINE_NUL;
        } else if (p == end) {
            line.kind = LINE_BLANK;
        } else if (text[p] == '#' || text[p] == ';') {
            line.kind = LINE_COMMENT;
        } else if (text[p] == '[') {
            line.kind = LINE_SECTION;
            const size_t close = text.find(']', p);
            // The bracket found may be on a later line, or be npos when there is none; the min
            // stops the name at this line's end. "[video" thus gives "video".
            line.key = Trim(text.substr(p + 1, std::min(close, end) - p - 1));
        } else {
            const size_t eq = text.find('=', p);
            // Catches both a missing '=' (npos is the largest size_t) and one that belongs to a
            // later line.
            if (eq >= end) {
                line.kind = LINE_JUNK;
            } else {
                line.kind = LINE_ENTRY;
                line.key = Trim(text.substr(p, eq - p));
                size_t v = eq + 1;
                while (v < end && Blank(text[v]))
                    ++v;
                size_t e = v;
                // A lone '\r' (an old line end) ends the value too, so that
                // what follows it is never taken for part of the value.
                while (e < end && text[e] != '#' && text[e] != ';' && text[e] != '\r')
                    ++e;
                while (e > v && Blank(text[e - 1]))
                    --e;
                // In "scale = 2 # big" at the start of a text, the '=' is at 6, the value begins
                // at 8, the scan stops at the '#' at 10 and trimming brings the end back to 9: the
                // one byte "2".
                line.valueBegin = v;
                line.valueEnd = e;
            }
        }
        each(line);
        // After a last line without '\n' this is past the text's size and ends the loop; after a
        // final '\n' it equals the size, so no extra blank line is reported.
        begin = end + 1;
    }
}

// A key bound to two actions does only one of them, so the later line
// binding it is refused and its action keeps its default. `from` holds the
// line each binding came from, 0 for a default; defaults never share a key,
// so every round sends one more action back to line 0 and this ends.
void RefuseSharedKeys(SETTINGS* settings, int from[ACTION_COUNT], const std::string& name,
                      std::vector<std::string>* warnings) {
    const BINDINGS defaults = DefaultBindings();
    for (;;) {
        int loser = -1, winner = -1, key = -1;
        // Each round looks for one clash only; setting `loser` ends both outer loops. The search
        // then starts over, since settling one clash can make another.
        for (int a = 0; a < ACTION_COUNT && loser < 0; ++a) {
            for (int b = a + 1; b < ACTION_COUNT && loser < 0; ++b) {
                for (int k : settings->bindings.keys[a]) {
                    const std::vector<int>& other = settings->bindings.keys[b];
                    if (std::find(other.begin(), other.end(), k) == other.end()) continue;
                    loser = from[a] > from[b] ? a : b;
                    winner = loser == a ? b : a;
                    key = k;
                    break;
                }
            }
        }
        if (loser < 0) return;
        // A default that yields gives up the one key, and keeps no other's.
        if (from[winner] == 0 && actions[winner].yields) std::swap(winner, loser);
        if (from[loser] == 0 && actions[loser].yields) {
            std::vector<int>& keys = settings->bindings.keys[loser];
            // `from` stays 0 here, but the list is one key shorter, so this branch cannot go on
            // for ever either. The action may be left with no key at all.
            keys.erase(std::find(keys.begin(), keys.end(), key));
            warnings->push_back(name + ":" + std::to_string(from[winner]) + ": " +
                                KeyNames()[key].name + " is " + actions[winner].name +
                                "'s key here; " + actions[loser].name + " goes without it");
            continue;
        }
        const std::string where =
            from[winner] == 0 ? "by default" : "on line " + std::to_string(from[winner]);
        warnings->push_back(name + ":" + std::to_string(from[loser]) + ": " + KeyNames()[key].name +
                            " is " + actions[winner].name + "'s key " + where + "; " +
                            actions[loser].name + " keeps its default " + actions[loser].keys);
        // The default keys that come back may be ones another line has bound; the next round finds
        // that and refuses that line in turn. The warning is built before `from` is cleared, as it
        // names the refused line.
        settings->bindings.keys[loser] = defaults.keys[loser];
        from[loser] = 0;
    }
}

}  // namespace

const std::vector<SETTINGDEF>& SettingDefs() {
    // Built on the first call and never changed after, so the pointers FindSetting gives out stay
    // good until the program ends.
    static const std::vector<SETTINGDEF> defs = MakeDefs();
    return defs;
}

const SETTINGDEF* FindSetting(const std::string& name) {
    for (const SETTINGDEF& d : SettingDefs())
        if (name == d.name) return &d;
    return nullptr;
}

SETTINGS DefaultSettings() {
    SETTINGS s;
    std::string why;
    // The defaults go through the same parsers as a player's values, so each default in the table
    // must be text its own parser accepts; a refusal here would go unnoticed.
    for (const SETTINGDEF& d : SettingDefs())
        d.parse(d.value, &s, d.arg, &why);
    return s;
}

bool ApplySetting(SETTINGS* settings, const std::string& name, const std::string& value,
                  std::string* why) {
    const SETTINGDEF* d = FindSetting(name);
    if (d == nullptr) {
        *why = "unknown setting '" + name + "'";
        // Names are matched by exact case. "Volume" fails, but its lower-case form is found and
        // offered as a hint; it is not applied.
        const SETTINGDEF* lower = FindSetting(Lower(name));
        if (lower != nullptr)
            *why += " (setting names are lower case: " + std::string(lower->name) + ")";
        return false;
    }
    // The parser works on a copy that is taken over only on success, so a refused value leaves
    // `settings` wholly as it was.
    SETTINGS changed = *settings;
    std::string reason;
    if (!d->parse(value, &changed, d->arg, &reason)) {
        *why = "bad value '" + value + "' for " + name + " (" +
               (reason.empty() ? d->values : reason) + ")";
        return false;
    }
    *settings = changed;
    return true;
}

std::string DefaultConfigText() {
    std::string text =
        "# Tavrona's settings. The game writes back only window_size, when the\n"
        "# window was resized, and mute, when the mute key toggled it, each on its\n"
        "# own line; the command line overrides what is here and is never written.\n";
    // The description goes on a '#' line and the default on a "name = value" line, so the text
    // reads back through ReadConfigText as the defaults.
    for (const SETTINGDEF& d : SettingDefs())
        text += "\n# " + d.comment + ": " + d.values + "\n" + d.name + " = " + d.value + "\n";
    return text;
}

std::string XdgConfigPath(const char* xdgConfigHome, const char* home) {
    // The XDG rule: a relative XDG_CONFIG_HOME is to be ignored.
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/')
        return std::string(xdgConfigHome) + "/tavrona/tavrona.cfg";
    // An empty HOME counts as unset; joined as it is, it would give a path under the root
    // directory.
    if (home != nullptr && home[0] != '\0')
        return std::string(home) + "/.config/tavrona/tavrona.cfg";
    return "";
}

void ReadConfigText(const std::string& text, const std::string& name, SETTINGS* settings,
                    std::vector<std::string>* warnings) {
    std::unordered_map<std::string, int> firstLine;
    // All 0 to begin with: every binding is taken as a default until a line sets it, so `settings`
    // should come in holding the default keys.
    int bindingFrom[ACTION_COUNT] = {};
    EachLine(text, [&](const CONFIGLINE& line) {
        const std::string where = name + ":" + std::to_string(line.number) + ": ";
        switch (line.kind) {
            case LINE_NUL: warnings->push_back(where + "a NUL byte in the line, ignored"); return;
            case LINE_SECTION:
                warnings->push_back(where + "section [" + line.key +
                                    "] ignored: the lines after it count as if it were not there");
                return;
            case LINE_JUNK:
                warnings->push_back(where + "not a 'name = value' line, ignored");
                return;
            case LINE_ENTRY: break;
            default: return;
        }
        const std::string value = text.substr(line.valueBegin, line.valueEnd - line.valueBegin);
        std::string why;
        // Looked up here too, because ApplySetting gives false for an unknown name and a bad value
        // alike. The first is ignored, the second puts the default back.
        const SETTINGDEF* d = FindSetting(line.key);
        if (!ApplySetting(settings, line.key, value, &why)) {
            if (d == nullptr) {
                warnings->push_back(where + why + ", ignored");
                return;
            }
            // The default, not whatever an earlier line said.
            d->parse(d->value, settings, d->arg, &why);
            warnings->push_back(where + why + ", using " + d->value);
        } else {
            const auto first = firstLine.find(line.key);
            if (first != firstLine.end())
                warnings->push_back(where + line.key + " is set again (first on line " +
                                    std::to_string(first->second) + "); this line counts");
        }
        firstLine.emplace(line.key, line.number);
        // ApplySetting writes `why` only when it refuses, so a good binding is credited to its own
        // line, replacing an earlier line for the same action.
        if (IsBinding(*d)) bindingFrom[d->arg] = why.empty() ? line.number : 0;
    });
    // Done after the last line, since a later line may rebind an action and so end a clash that an
    // earlier one began.
    RefuseSharedKeys(settings, bindingFrom, name, warnings);
}

std::string KeptConfigText(const std::string& text, const SETTINGS& before, const SETTINGS& after) {
    struct CHANGE {
        const SETTINGDEF* def;
        std::string value;
        bool found;
        size_t begin, end;
    };
    std::vector<CHANGE> changes;
    for (const SETTINGDEF& d : SettingDefs()) {
        if (!d.kept) continue;
        const std::string value = d.format(after, d.arg);
        // Compared as formatted text, so a setting counts as changed only if what stands in the
        // file would differ.
        if (value != d.format(before, d.arg)) changes.push_back({&d, value, false, 0, 0});
    }
    if (changes.empty()) return text;
    EachLine(text, [&](const CONFIGLINE& line) {
        if (line.kind != LINE_ENTRY) return;
        for (CHANGE& c : changes) {
            if (line.key != c.def->name) continue;
            c.found = true;
            // A later line with the same name overwrites the place found before, so the value
            // changed is the one ReadConfigText lets count.
            c.begin = line.valueBegin;
            c.end = line.valueEnd;
        }
    });
    std::vector<const CHANGE*> inPlace;
    for (const CHANGE& c : changes)
        if (c.found) inPlace.push_back(&c);
    // From the end back, so each change leaves the places before it alone.
    std::sort(inPlace.begin(), inPlace.end(),
              [](const CHANGE* a, const CHANGE* b) { return a->begin > b->begin; });
    // Say values begin at 40 and 90: turning "false" into "true" at 40 first would move the second
    // to 89, while starting at 90 leaves 40 where it was.
    std::string out = text;
    for (const CHANGE* c : inPlace)
        out.replace(c->begin, c->end - c->begin, c->value);
    const size_t firstEnd = text.find('\n');
    // Added lines end the way the text's first line does; a text without any line end gets "\n".
    const std::string eol =
        firstEnd != std::string::npos && firstEnd > 0 && text[firstEnd - 1] == '\r' ? "\r\n" : "\n";
    for (const CHANGE& c : changes) {
        if (c.found) continue;
        // A last line without its line end is closed first, or the new entry would run on from it.
        if (!out.empty() && out.back() != '\n') out += eol;
        out += std::string(c.def->name) + " = " + c.value + eol;
    }
    return out;
}

int ScaleOfSize(int w, int h) {
    // Whole division takes the largest scale that fits both ways: 900 x 600 gives min(3, 2) = 2. A
    // size smaller than the picture gives 0, which is raised to 1.
    return std::max(1, std::min(w / 288, h / 256));
}
