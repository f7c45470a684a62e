#include "app/settings.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

// Debian's header holds the implementation behind SI_IMPLEMENTATION; plain
// chars, so no converter (and no windows.h) is needed.
#define SI_IMPLEMENTATION
#define SI_NO_CONVERSION
#include <SimpleIni.h>

namespace {

constexpr int MAX_SCALE = 16;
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
    switch (arg) {
        case 0: return &s->fullscreen;
        case 1: return &s->mute;
        default: return &s->pauseOnFocusLoss;
    }
}
bool ParseBoolSetting(const std::string& t, SETTINGS* s, int arg) {
    return ParseBool(t, BoolField(s, arg));
}
std::string FormatBoolSetting(const SETTINGS& s, int arg) {
    return *BoolField(const_cast<SETTINGS*>(&s), arg) ? "true" : "false";
}

bool ParseScale(const std::string& t, SETTINGS* s, int) {
    if (Lower(t) == "auto") {
        s->scale = 0;
        return true;
    }
    return ParseInt(t, 1, MAX_SCALE, &s->scale);
}
std::string FormatScale(const SETTINGS& s, int) {
    return s.scale == 0 ? "auto" : std::to_string(s.scale);
}

bool ParseWindowSize(const std::string& t, SETTINGS* s, int) {
    if (Lower(t) == "none") {
        s->windowW = s->windowH = 0;
        return true;
    }
    const size_t x = Lower(t).find('x');
    int w = 0, h = 0;
    if (x == std::string::npos || !ParseInt(t.substr(0, x), MIN_W, MAX_SIDE, &w) ||
        !ParseInt(t.substr(x + 1), MIN_H, MAX_SIDE, &h))
        return false;
    s->windowW = w;
    s->windowH = h;
    return true;
}
std::string FormatWindowSize(const SETTINGS& s, int) {
    if (s.windowW == 0) return "none";
    return std::to_string(s.windowW) + "x" + std::to_string(s.windowH);
}

bool ParseVolume(const std::string& t, SETTINGS* s, int) {
    return ParseInt(t, 0, 100, &s->volume);
}
std::string FormatVolume(const SETTINGS& s, int) {
    return std::to_string(s.volume);
}

bool ParseLanguage(const std::string& t, SETTINGS* s, int) {
    const std::string l = Lower(t);
    if (l != "auto" && l != "en" && l != "zh") return false;
    s->language = l;
    return true;
}
std::string FormatLanguage(const SETTINGS& s, int) {
    return s.language;
}

bool ParseKeys(const std::string& t, SETTINGS* s, int action) {
    std::string why;
    return ParseKeyList(t, &s->bindings.keys[action], &why);
}
std::string FormatKeys(const SETTINGS& s, int action) {
    return KeyListText(s.bindings, action);
}

std::vector<SETTINGDEF> MakeDefs() {
    std::vector<SETTINGDEF> defs = {
        {"fullscreen", "false", "start on the whole screen", "true or false", ParseBoolSetting,
         FormatBoolSetting, 0},
        {"scale", "auto",
         "the picture's size in whole times 288 x 256; auto: the largest that fits the desktop",
         "1..16 or auto", ParseScale, FormatScale, 0},
        {"window_size", "none", "the window's size when the game last ended (kept by the game)",
         "WIDTHxHEIGHT or none", ParseWindowSize, FormatWindowSize, 0},
        {"volume", "100", "sound volume", "0..100", ParseVolume, FormatVolume, 0},
        {"mute", "false", "start with the sound off (the mute key toggles it)", "true or false",
         ParseBoolSetting, FormatBoolSetting, 1},
        {"language", "auto", "language of the help screen; auto: the desktop's", "auto, en or zh",
         ParseLanguage, FormatLanguage, 0},
        {"pause_on_focus_loss", "false", "pause when the window loses the focus", "true or false",
         ParseBoolSetting, FormatBoolSetting, 2},
    };
    for (int a = 0; a < ACTION_COUNT; ++a) {
        defs.push_back({actions[a].name, actions[a].keys,
                        std::string("keys to ") + actions[a].comment, "key names, comma between",
                        ParseKeys, FormatKeys, a});
    }
    return defs;
}

// Where each key of the file stands: SimpleIni parses the file but keeps no
// line numbers, so this finds them for the warnings. Keys in a section are
// listed as "[section]key".
struct KEYLINE {
    std::string key;
    int line;
};
std::vector<KEYLINE> KeyLines(const std::string& text, std::vector<KEYLINE>* notes) {
    std::vector<KEYLINE> found;
    std::istringstream in(text);
    std::string line, section;
    for (int n = 1; std::getline(in, line); ++n) {
        const std::string t = Trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        if (t[0] == '[') {
            const size_t end = t.find(']');
            section = Trim(t.substr(1, end == std::string::npos ? std::string::npos : end - 1));
            notes->push_back(
                {"section [" + section + "] ignored: settings stand above any section", n});
            continue;
        }
        const size_t eq = t.find('=');
        if (eq == std::string::npos) {
            notes->push_back({"not a 'name = value' line, ignored", n});
            continue;
        }
        const std::string key = Trim(t.substr(0, eq));
        found.push_back({section.empty() ? key : "[" + section + "]" + key, n});
    }
    return found;
}

}  // namespace

const std::vector<SETTINGDEF>& SettingDefs() {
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
    for (const SETTINGDEF& d : SettingDefs())
        d.parse(d.value, &s, d.arg);
    return s;
}

bool ApplySetting(SETTINGS* settings, const std::string& name, const std::string& value,
                  std::string* why) {
    const SETTINGDEF* d = FindSetting(name);
    if (d == nullptr) {
        *why = "unknown setting '" + name + "'";
        return false;
    }
    SETTINGS changed = *settings;
    if (!d->parse(value, &changed, d->arg)) {
        *why = "bad value '" + value + "' for " + name + " (" + d->values + ")";
        return false;
    }
    *settings = changed;
    return true;
}

std::string DefaultConfigText() {
    std::string text =
        "# Tavrona's settings. The game writes window_size, scale and fullscreen\n"
        "# back when it ends; the command line overrides what is here.\n";
    for (const SETTINGDEF& d : SettingDefs())
        text += "\n# " + d.comment + ": " + d.values + "\n" + d.name + " = " + d.value + "\n";
    return text;
}

std::string XdgConfigPath(const char* xdgConfigHome, const char* home) {
    // The XDG rule: a relative XDG_CONFIG_HOME is to be ignored.
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/')
        return std::string(xdgConfigHome) + "/tavrona/tavrona.cfg";
    if (home != nullptr && home[0] != '\0')
        return std::string(home) + "/.config/tavrona/tavrona.cfg";
    return "";
}

int ReadConfig(const std::string& path, SETTINGS* settings, std::vector<std::string>* warnings,
               std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        const int e = errno;
        *error = std::strerror(e);
        return e == ENOENT ? CONFIG_MISSING : CONFIG_UNREADABLE;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();

    CSimpleIniA ini(false, true, false);
    if (ini.LoadData(text.data(), text.size()) < 0) {
        *error = "not a settings file";
        return CONFIG_UNREADABLE;
    }
    std::vector<KEYLINE> notes;
    const std::vector<KEYLINE> lines = KeyLines(text, &notes);

    CSimpleIniA::TNamesDepend keys;
    ini.GetAllKeys("", keys);
    keys.sort(CSimpleIniA::Entry::LoadOrder());
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& key : keys) {
        CSimpleIniA::TNamesDepend values;
        ini.GetAllValues("", key.pItem, values);
        values.sort(CSimpleIniA::Entry::LoadOrder());
        for (const auto& v : values)
            entries.emplace_back(key.pItem, v.pItem);
    }
    // Pair each value with its line: the n-th line naming a key holds its
    // n-th value.
    std::vector<bool> used(lines.size(), false);
    struct VALUEAT {
        int line;
        std::string key, value;
    };
    std::vector<VALUEAT> ordered;
    for (const auto& e : entries) {
        int line = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (!used[i] && lines[i].key == e.first) {
                used[i] = true;
                line = lines[i].line;
                break;
            }
        }
        ordered.push_back({line, e.first, e.second});
    }
    for (const KEYLINE& n : notes)
        ordered.push_back({n.line, "", n.key});
    // In the file's order, so the last of two lines for a setting counts.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const VALUEAT& a, const VALUEAT& b) { return a.line < b.line; });

    std::vector<std::pair<std::string, int>> seen;
    for (const VALUEAT& v : ordered) {
        if (v.key.empty()) {
            warnings->push_back(path + ":" + std::to_string(v.line) + ": " + v.value);
            continue;
        }
        const std::string where = path + ":" + std::to_string(v.line) + ": ";
        std::string why;
        int first = 0;
        for (const auto& s : seen)
            if (s.first == v.key && first == 0) first = s.second;
        seen.emplace_back(v.key, v.line);
        if (!ApplySetting(settings, v.key, v.value, &why)) {
            const SETTINGDEF* d = FindSetting(v.key);
            if (d != nullptr) {
                // The default, not whatever an earlier line said.
                d->parse(d->value, settings, d->arg);
                why += ", using " + d->value;
            } else {
                why += ", ignored";
            }
            warnings->push_back(where + why);
        } else if (first != 0) {
            warnings->push_back(where + v.key + " is set again (first on line " +
                                std::to_string(first) + "); this line counts");
        }
    }
    return CONFIG_READ;
}

bool CreateConfig(const std::string& path, std::string* error) {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        *error = std::strerror(errno);
        return false;
    }
    out << DefaultConfigText();
    out.close();
    if (!out) {
        *error = std::strerror(errno);
        return false;
    }
    return true;
}

bool UpdateConfig(const std::string& path, const SETTINGS& settings,
                  const std::vector<std::string>& names, std::string* error) {
    CSimpleIniA ini(false, true, false);
    if (ini.LoadFile(path.c_str()) < 0) {
        if (!CreateConfig(path, error)) return false;
        if (ini.LoadFile(path.c_str()) < 0) {
            *error = std::strerror(errno);
            return false;
        }
    }
    for (const std::string& name : names) {
        const SETTINGDEF* d = FindSetting(name);
        if (d == nullptr) continue;
        ini.SetValue("", d->name, d->format(settings, d->arg).c_str(), nullptr, true);
    }
    if (ini.SaveFile(path.c_str()) < 0) {
        *error = std::strerror(errno);
        return false;
    }
    return true;
}

int ScaleOfSize(int w, int h) {
    return std::max(1, std::min(w / 288, h / 256));
}
