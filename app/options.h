// The command line of both shells: one table of options drives the parser
// (CLI11) and --help. Options that stand for a setting name it and leave its
// values, its check and its description to the settings table.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The shells, as bits: which of them honour an option.
enum { SHELL_SDL = 1, SHELL_WIN32 = 2, SHELL_WEB = 4 };
constexpr unsigned SHELLS_DESKTOP = SHELL_SDL | SHELL_WIN32;

struct OPTIONDEF {
    const char* name;       // "--scale", or "-h,--help" with a short name
    const char* setting;    // the setting it sets, or null
    const char* flagValue;  // a flag: the value it gives the setting; null when one follows
    const char* valueName;  // "N", "FILE"; null for a flag
    const char* help;       // null: the setting's own comment and values
    // The shells that do what the option asks. The page has no command line;
    // it is named where it offers the same thing another way (a button, a key).
    unsigned shells = SHELLS_DESKTOP;
};
const std::vector<OPTIONDEF>& OptionDefs();

// Whether `shell` (one SHELL_ bit) honours the option `name` ("--fullscreen"):
// what its --help lists and its help screen may name. False for an unknown name.
bool ShellHonours(unsigned shell, const std::string& name);

struct OPTIONS {
    std::string config;    // --config, empty for the usual place
    std::string record;    // the tape to write, or empty
    std::string play;      // the tape to show, or empty
    std::string timedemo;  // the tape to time, or empty
    std::string levels;    // --levels: a pack's file or name, or empty
    std::string ghost;     // --ghost: the tape to race, or empty
    bool listLevels = false;
    int64_t from = 0;  // the tick a shown tape starts at, run to unseen
    // Settings given on the command line, in their order there; each value
    // has been checked already.
    std::vector<std::pair<std::string, std::string>> settings;
};

// Reads argv. Returns -1 when the game is to run; otherwise the exit status
// (0 after --help or --version, 2 after a bad command line) and what to
// print: `out` for stdout, `err` for stderr. `configWhere` names the usual
// settings file in the help, which lists the options `shell` honours.
int ParseCommandLine(int argc, const char* const* argv, const std::string& configWhere,
                     OPTIONS* options, std::string* out, std::string* err,
                     unsigned shell = SHELL_SDL);

std::string HelpText(const std::string& configWhere, unsigned shell = SHELL_SDL);

struct SETTINGS;
// The settings a shell runs with: the defaults, then the file at `path`
// (made with the defaults' text when it is missing), then the command
// line's. `fromFile` gets them without the command line: what the game
// compares with when it keeps settings (KeepSettings). Every complaint is
// added to `notes`. False when the file that --config named can neither be
// read nor made. `keep`: whether the file can be updated at the end.
bool LoadSettings(const OPTIONS& options, const std::string& path, SETTINGS* settings,
                  SETTINGS* fromFile, bool* keep, std::vector<std::string>* notes);
