// The command line of both shells: one table of options drives the parser
// (CLI11) and --help. Options that stand for a setting name it and leave its
// values, its check and its description to the settings table.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct OPTIONDEF {
    const char* name;       // "--scale", or "-h,--help" with a short name
    const char* setting;    // the setting it sets, or null
    const char* flagValue;  // a flag: the value it gives the setting; null when one follows
    const char* valueName;  // "N", "FILE"; null for a flag
    const char* help;       // null: the setting's own comment and values
};
const std::vector<OPTIONDEF>& OptionDefs();

struct OPTIONS {
    std::string config;    // --config, empty for the usual place
    std::string record;    // the tape to write, or empty
    std::string play;      // the tape to show, or empty
    std::string timedemo;  // the tape to time, or empty
    // Settings given on the command line, in their order there; each value
    // has been checked already.
    std::vector<std::pair<std::string, std::string>> settings;
};

// Reads argv. Returns -1 when the game is to run; otherwise the exit status
// (0 after --help or --version, 2 after a bad command line) and what to
// print: `out` for stdout, `err` for stderr. `configWhere` names the usual
// settings file in the help.
int ParseCommandLine(int argc, const char* const* argv, const std::string& configWhere,
                     OPTIONS* options, std::string* out, std::string* err);

std::string HelpText(const std::string& configWhere);

struct SETTINGS;
// The settings a shell runs with: the defaults, then the file at `path`
// (made with the defaults' text when it is missing), then the command
// line's. `fromFile` gets them without the command line: what the game
// compares with when it keeps settings (KeepSettings). Every complaint is
// added to `notes`. False when the file that --config named can neither be
// read nor made. `keep`: whether the file can be updated at the end.
bool LoadSettings(const OPTIONS& options, const std::string& path, SETTINGS* settings,
                  SETTINGS* fromFile, bool* keep, std::vector<std::string>* notes);
