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
    bool lowSoundLatency = false;   // sound_latency = low: shorter sound blocks
    std::string language = "auto";  // auto, en or zh
    bool pauseOnFocusLoss = false;
    int timer = 0;  // TIMER_OFF, TIMER_RUN or TIMER_LEVEL (app/splits.h)
    BINDINGS bindings;
};

struct SETTINGDEF {
    const char* name;
    std::string value;    // the default, as written in the file
    std::string comment;  // one line
    std::string values;   // what may be written, for messages and the help: "0..100"
    // Reads `text` into the settings; false when it is not one of `values`,
    // and then `why` may tell more than `values` does.
    bool (*parse)(const std::string& text, SETTINGS* settings, int arg, std::string* why);
    std::string (*format)(const SETTINGS& settings, int arg);
    int arg;  // the action of a key binding
    // The game writes it back when the player changed it in the game; no
    // other setting is ever written.
    bool kept;
};

const std::vector<SETTINGDEF>& SettingDefs();
// Names match exactly: every setting's name is lower case.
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

// Reads the text of a settings file over `settings`, in one pass. Every line
// that cannot be used gives one warning "NAME:LINE: why" and leaves that
// setting as it was read before, or at its default when its own line is bad.
// A key bound to two actions is refused on the later line.
void ReadConfigText(const std::string& text, const std::string& name, SETTINGS* settings,
                    std::vector<std::string>* warnings);

enum { CONFIG_READ, CONFIG_MISSING, CONFIG_UNREADABLE };
// Reads the file at `path` (see ReadConfigText). Returns how it went; `error`
// holds the reason when it could not be read: the system's, or that it is a
// folder or some other thing than a regular file.
int ReadConfig(const std::string& path, SETTINGS* settings, std::vector<std::string>* warnings,
               std::string* error);

// Writes DefaultConfigText() at `path`, making its folder first. Refuses
// when anything is there already, a link to nowhere included.
bool CreateConfig(const std::string& path, std::string* error);

// `text` with each kept setting whose value differs between `before` and
// `after` set to after's value: on the line that counts for it (the last
// usable one), where only the value's bytes change, or on a new line at the
// end. Every other byte stays as it was.
std::string KeptConfigText(const std::string& text, const SETTINGS& before, const SETTINGS& after);

// Keeps in the file at `path` what the player changed in the game
// (KeptConfigText over the file as it is now). Nothing changed: nothing is
// written. Otherwise the new text goes to a file beside the old one, which
// is flushed, closed and renamed over it; a link is written through to its
// target. False and `error` when any step fails; the old file is then whole.
bool KeepSettings(const std::string& path, const SETTINGS& before, const SETTINGS& after,
                  std::string* error);

// Puts `text` at `path` as the settings file is put there: a new file beside
// it, flushed, closed and renamed over it; the old file is whole on failure.
bool WriteFileBeside(const std::string& path, const std::string& text, std::string* error);

// The window scale a kept window size stands for: the largest whole scale it holds.
int ScaleOfSize(int w, int h);
