// The player's settings: one table of them (name, default, comment, parser),
// from which the defaults, the settings file tavrona.cfg and the command
// line's help all follow; and the file's reading and writing. Nothing here
// touches a platform: the shells say where the file lives.
#pragma once

#include <string>
#include <vector>

#include "app/bindings.h"

struct SETTINGS {
    bool fullscreen = false;
    int scale = 0;    // 0: the largest whole scale that fits the desktop
    int windowW = 0;  // the window's size when the game last ended; 0 x 0: none kept
    int windowH = 0;
    int volume = 100;
    bool mute = false;
    std::string language = "auto";  // auto, en or zh
    bool pauseOnFocusLoss = false;
    BINDINGS bindings;
};

struct SETTINGDEF {
    const char* name;
    std::string value;    // the default, as written in the file
    std::string comment;  // one line
    std::string values;   // what may be written, for messages and the help: "0..100"
    // Reads `text` into the settings; false when it is not one of `values`.
    bool (*parse)(const std::string& text, SETTINGS* settings, int arg);
    std::string (*format)(const SETTINGS& settings, int arg);
    int arg;  // the action of a key binding
};

const std::vector<SETTINGDEF>& SettingDefs();
const SETTINGDEF* FindSetting(const std::string& name);
SETTINGS DefaultSettings();

// Sets one setting from its text; false and `why` when the name is unknown
// or the value bad (the settings are then unchanged).
bool ApplySetting(SETTINGS* settings, const std::string& name, const std::string& value,
                  std::string* why);

// The whole file as first written: every setting at its default under its comment.
std::string DefaultConfigText();

// The settings file in the folder the platform keeps them in: under
// $XDG_CONFIG_HOME, else ~/.config (the arguments may be null). Empty when
// neither is known.
std::string XdgConfigPath(const char* xdgConfigHome, const char* home);

enum { CONFIG_READ, CONFIG_MISSING, CONFIG_UNREADABLE };
// Reads `path` over `settings`. Every line that cannot be used gives one
// warning "PATH:LINE: why" and leaves that setting as it was. Returns how it went;
// `error` holds the system's reason when the file could not be read.
int ReadConfig(const std::string& path, SETTINGS* settings, std::vector<std::string>* warnings,
               std::string* error);

// Writes the file with every setting at its default, making its folder first.
bool CreateConfig(const std::string& path, std::string* error);

// Puts the current values of the named settings into the file, keeping
// everything else in it as it was (a missing file is made first).
bool UpdateConfig(const std::string& path, const SETTINGS& settings,
                  const std::vector<std::string>& names, std::string* error);

// The window scale a kept window size stands for: the largest whole scale it holds.
int ScaleOfSize(int w, int h);
