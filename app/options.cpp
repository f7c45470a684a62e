/*
 * Parses the command line, writes the help text and works out the settings a run starts with, all
 * driven by one table of options. ParseCommandLine registers the table with CLI11, tries each
 * setting's value on a scratch copy and queues the good ones as text in OPTIONS. LoadSettings runs
 * after it and applies that queue over the defaults and the file, so the command line wins.
 * Nothing is printed here: help, complaints and notes go into strings the caller passes in.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdlib>
#include <map>

#include "app/settings.h"

// Built on the first call and never changed, so the address of an entry can serve as a map key in
// ParseCommandLine. The order here is the order in the help.
const std::vector<OPTIONDEF>& OptionDefs() {
    static const std::vector<OPTIONDEF> defs = {
        {"-h,--help", nullptr, nullptr, nullptr, "show this help and exit"},
        {"--version", nullptr, nullptr, nullptr, "show the version and exit"},
        {"--fullscreen", "fullscreen", "true", nullptr, "start on the whole screen",
         SHELLS_DESKTOP | SHELL_WEB},
        {"--window", "fullscreen", "false", nullptr, "start in a window"},
        {"--scale", "scale", nullptr, "N", nullptr},
        {"--mute", "mute", "true", nullptr, "start with the sound off", SHELLS_DESKTOP | SHELL_WEB},
        {"--volume", "volume", nullptr, "N", nullptr, SHELLS_DESKTOP | SHELL_WEB},
        {"--sound-latency", "sound_latency", nullptr, "LATENCY", nullptr, SHELL_SDL | SHELL_WEB},
        {"--timer", "timer", nullptr, "MODE", nullptr, SHELLS_DESKTOP},
        {"--lang", "language", nullptr, "LANG", nullptr},
        {"--config", nullptr, nullptr, "FILE", "read and keep the settings in FILE"},
        {"--record", nullptr, nullptr, "FILE",
         "record the session into the tape FILE (with --play: from where a key takes over)"},
        {"--play", nullptr, nullptr, "FILE",
         "show the tape FILE at its own speed (Tab: faster; PageUp, PageDown: seek)"},
        {"--from", nullptr, nullptr, "TICK", "with --play: start the tape shown at tick TICK"},
        {"--timedemo", nullptr, nullptr, "FILE",
         "play the tape FILE as fast as it goes, then print the speed"},
        {"--ghost", nullptr, nullptr, "FILE",
         "race the tape FILE: its hero runs beside yours, see-through, from each new game"},
        {"--levels", nullptr, nullptr, "FILE|NAME",
         "play the level pack FILE, or NAME from the levels folders"},
        {"--list-levels", nullptr, nullptr, nullptr, "list the level packs and exit"},
    };
    return defs;
}

bool ShellHonours(unsigned shell, const std::string& name) {
    for (const OPTIONDEF& o : OptionDefs()) {
        // Any of an entry's names: "-h,--help" answers for "--help" too.
        const std::string names = std::string(",") + o.name + ",";
        // The commas at both ends make only whole names match: "--help" is found in ",-h,--help,",
        // but "--he" is not.
        if (names.find("," + name + ",") != std::string::npos) return (o.shells & shell) != 0;
    }
    return false;
}

namespace {

const char PROGRAM[] = "tavrona";

// An entry without help text of its own must name a setting that FindSetting knows, as --scale
// does, because the result is used unchecked.
std::string HelpOf(const OPTIONDEF& o) {
    if (o.help != nullptr) return o.help;
    const SETTINGDEF* s = FindSetting(o.setting);
    return s->comment + " (" + s->values + ")";
}

// "--help" of "-h,--help".
std::string LongName(const OPTIONDEF& o) {
    const std::string name = o.name;
    // Without a comma, find gives npos, and npos + 1 wraps to 0, so "--scale" comes back whole. In
    // "-h,--help" the comma is at 2 and the name starts at 3.
    return name.substr(name.find(',') + 1);
}

// What CLI11 leaves of a flag given alone ("true") or with a value.
bool ParseFlag(const std::string& text, bool* value) {
    if (text == "true" || text == "1") {
        *value = true;
        return true;
    }
    if (text == "false" || text == "0") {
        *value = false;
        return true;
    }
    // Any other text is refused and leaves *value as it was.
    return false;
}

std::string Complaint(const std::string& what) {
    return std::string(PROGRAM) + ": " + what + " (see --help)\n";
}

}  // namespace

std::string HelpText(const std::string& configWhere, unsigned shell) {
    std::string text = std::string("Usage: ") + PROGRAM +
                       " [OPTION]...\nTavrona, a small side-scrolling platform game.\n\nOptions:\n";
    auto column = [](std::string left, const std::string& right) {
        left = "  " + left;
        // Descriptions start at column 24. "  --mute" has 8 characters and gets 16 spaces; "
        // --sound-latency LATENCY" has 25, so two spaces part it from its text.
        left += left.size() < 24 ? std::string(24 - left.size(), ' ') : "  ";
        return left + right + "\n";
    };
    for (const OPTIONDEF& o : OptionDefs()) {
        if (!(o.shells & shell)) continue;
        // "-h,--help" is shown as "-h, --help".
        std::string names = o.name;
        const size_t comma = names.find(',');
        if (comma != std::string::npos) names.insert(comma + 1, " ");
        text += column(names + (o.valueName ? std::string(" ") + o.valueName : ""), HelpOf(o));
    }
    text += "\nSettings, kept in " + configWhere +
            " (made on the first run; the options above override it):\n";
    for (const SETTINGDEF& s : SettingDefs()) {
        // A setting only other shells' options set does nothing here either.
        bool named = false, honoured = false;
        // A setting that no option names is always listed; a named one needs at least one option
        // this shell honours. For SHELL_WEB, fullscreen stays thanks to --fullscreen although
        // --window is desktop only, while scale is left out.
        for (const OPTIONDEF& o : OptionDefs()) {
            if (o.setting == nullptr || std::string(o.setting) != s.name) continue;
            named = true;
            honoured = honoured || (o.shells & shell) != 0;
        }
        if (named && !honoured) continue;
        text += column(std::string(s.name) + " = " + s.value, s.comment + " (" + s.values + ")");
    }
    text +=
        "\nIn the game: P or Pause pauses and goes on, Escape pauses and, paused, quits;\n"
        "M toggles the sound, F11 or Alt+Enter the whole screen; S slows the game to\n"
        "50, 25 and 12 %; Period pauses, then steps one tick. A shown tape: Tab held\n"
        "plays it four times as fast, PageUp and PageDown go 5 seconds back and on.\n";
    return text;
}

// On a return of 2, `options` may be partly filled, so it is of use only after -1.
int ParseCommandLine(int argc, const char* const* argv, const std::string& configWhere,
                     OPTIONS* options, std::string* out, std::string* err, unsigned shell) {
    CLI::App app;
    app.set_help_flag();  // ours, from the table
    app.allow_extras();   // so that an unknown option gets our message
    std::map<const CLI::Option*, const OPTIONDEF*> defOf;
    // CLI11 writes each value through a reference into this map. Adding entries to a std::map
    // never moves the others, so the references hold while the table is registered.
    std::map<const OPTIONDEF*, std::string> values;
    for (const OPTIONDEF& o : OptionDefs()) {
        CLI::Option* opt = o.valueName ? app.add_option(o.name, values[&o]) : app.add_flag(o.name);
        // A flag given twice is no error; a value given twice: the last counts.
        opt->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        defOf[opt] = &o;
    }
    auto named = [&](const char* name) { return app.get_option(name); };
    // get_option throws for a name that is not in the table, and these calls stand outside the
    // try: renaming an option there means renaming it here.
    named("--play")->excludes(named("--timedemo"));
    named("--record")->excludes(named("--timedemo"));
    named("--from")->excludes(named("--timedemo"));

    // The first two exceptions derive from ParseError, so they must be caught before it to get
    // their own wording.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ArgumentMismatch& e) {
        *err = Complaint("an option is missing its value");
        return 2;
    } catch (const CLI::ExcludesError& e) {
        *err = Complaint("--timedemo goes alone, without --record, --play or --from");
        return 2;
    } catch (const CLI::ParseError& e) {
        *err = Complaint(e.what());
        return 2;
    }
    const std::vector<std::string> extras = app.remaining();
    if (!extras.empty()) {
        // Only the first stray argument is reported. An empty one is no trouble: first[0] is then
        // '\0', which makes it an unexpected argument.
        const std::string& first = extras.front();
        // "--scale=0" is an option with a value; name the option only.
        const std::string name = first.substr(0, first.find('='));
        *err = Complaint((first[0] == '-' ? "unknown option '" : "unexpected argument '") + name +
                         "'");
        return 2;
    }
    // Answered before any setting's value is checked, so a bad --scale does not hide the help; an
    // unknown option still does. With --version also given, the help wins.
    if (named("--help")->count() > 0) {
        *out = HelpText(configWhere, shell);
        return 0;
    }
    if (named("--version")->count() > 0) {
        *out = std::string(PROGRAM) + " " + TAVRONA_VERSION + "\n";
        return 0;
    }
    // The shell core knows the levels folder; it lists them.
    if (named("--list-levels")->count() > 0) {
        // Returns before the values are checked or copied, so nothing else in `options` is set.
        options->listLevels = true;
        return -1;
    }

    SETTINGS scratch = DefaultSettings();
    // A flag may say true or false itself: --fullscreen=false. Its n-th
    // result belongs to its n-th place in the parse order.
    std::map<const CLI::Option*, size_t> seen;
    // An option stands here once for each time it was given, so later ones override: --fullscreen
    // --window queues fullscreen=true, then fullscreen=false.
    for (const CLI::Option* opt : app.parse_order()) {
        const OPTIONDEF* o = defOf[opt];
        const size_t nth = seen[opt]++;
        if (o->flagValue == nullptr) {
            const std::vector<std::string>& given = opt->results();
            // An empty string in OPTIONS means the option was not given, so an explicit empty
            // value has to be refused here.
            if (nth < given.size() && given[nth].empty()) {
                *err = Complaint(std::string("an empty value for ") + LongName(*o));
                return 2;
            }
        }
        if (o->setting == nullptr) continue;
        // A value option has only its last value: --scale 2 --scale 3 queues scale=3 twice, which
        // does no harm.
        std::string value = o->flagValue ? o->flagValue : values[o];
        if (o->flagValue != nullptr) {
            const std::vector<std::string>& given = opt->results();
            bool yes = true;
            if (nth < given.size() && !ParseFlag(given[nth], &yes)) {
                *err = Complaint("bad value '" + given[nth] + "' for " + LongName(*o) +
                                 ": true or false");
                return 2;
            }
            // A flag denied sets the opposite: --window=false gives fullscreen=true.
            if (!yes) value = std::string(o->flagValue) == "true" ? "false" : "true";
        }
        std::string why;
        if (!ApplySetting(&scratch, o->setting, value, &why)) {
            *err = Complaint("bad value '" + value + "' for " + LongName(*o) + ": " +
                             FindSetting(o->setting)->values);
            return 2;
        }
        options->settings.emplace_back(o->setting, value);
    }
    for (const OPTIONDEF& o : OptionDefs()) {
        // Options not given, and flags, yield an empty string here.
        const std::string& v = values[&o];
        const std::string name = LongName(o);
        if (name == "--config") options->config = v;
        if (name == "--record") options->record = v;
        if (name == "--play") options->play = v;
        if (name == "--timedemo") options->timedemo = v;
        if (name == "--levels") options->levels = v;
        if (name == "--ghost") options->ghost = v;
        // The count is needed because the empty text of an absent --from would fail the number
        // check.
        if (name == "--from" && named("--from")->count() > 0) {
            char* end = nullptr;
            // strtoll sets errno on overflow but never clears it, so an old error would spoil a
            // good number. "12x" fails because `end` stops at the x.
            errno = 0;
            const long long tick = std::strtoll(v.c_str(), &end, 10);
            if (end == v.c_str() || *end != '\0' || errno != 0 || tick < 0) {
                *err = Complaint("bad value '" + v + "' for --from: a tick, 0 or more");
                return 2;
            }
            options->from = tick;
        }
    }
    // Checked after the loop, so it does not depend on --play standing before --from in the table.
    if (named("--from")->count() > 0 && options->play.empty()) {
        *err = Complaint("--from goes with --play");
        return 2;
    }
    return -1;
}

bool LoadSettings(const OPTIONS& options, const std::string& path, SETTINGS* settings,
                  SETTINGS* fromFile, bool* keep, std::vector<std::string>* notes) {
    *settings = DefaultSettings();
    *keep = false;
    std::string error;
    if (!path.empty()) {
        const int read = ReadConfig(path, settings, notes, &error);
        // Both early returns leave `fromFile` unset.
        if (read == CONFIG_UNREADABLE && !options.config.empty()) {
            notes->push_back("cannot read " + path + ": " + error);
            return false;
        }
        *keep = read == CONFIG_READ;
        if (read == CONFIG_MISSING) {
            *keep = CreateConfig(path, &error);
            if (!*keep) {
                notes->push_back("cannot make " + path + ": " + error + "; settings are not kept");
                // One named on the command line is wanted: no game without it.
                if (!options.config.empty()) return false;
            }
        } else if (read == CONFIG_UNREADABLE) {
            // The usual file being unreadable does not stop the game, but `keep` stays false, so
            // the file is not to be updated.
            notes->push_back("cannot read " + path + ": " + error + "; using the defaults");
        }
    }
    *fromFile = *settings;
    for (const auto& s : options.settings) {
        std::string why;
        // The result is ignored because ParseCommandLine has already tried each value. `fromFile`
        // was copied before this loop, so these values do not reach it.
        ApplySetting(settings, s.first, s.second, &why);
    }
    return true;
}
