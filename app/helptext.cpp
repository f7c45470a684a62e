#include "app/helptext.h"

#include "graphics/font.h"

namespace {

// The keys of one action for a line at `x` that goes on with `rest`: as
// many of them as fit.
std::string Keys(const BINDINGS& b, int action, int x, const std::string& rest) {
    std::string keys;
    for (int k : b.keys[action]) {
        const std::string more = (keys.empty() ? "" : keys + ", ") + KeyNames()[k].name;
        if (!keys.empty() && x + FontTextWidth((more + rest).c_str()) > HELP_RIGHT_EDGE) break;
        keys = more;
    }
    return keys;
}

bool DefaultArrows(const BINDINGS& b) {
    const BINDINGS defaults = DefaultBindings();
    for (int a : {ACTION_UP, ACTION_DOWN, ACTION_LEFT, ACTION_RIGHT}) {
        if (b.keys[a] != defaults.keys[a]) return false;
    }
    return true;
}

bool Fits(int x, const std::string& text) {
    return x + FontTextWidth(text.c_str()) <= HELP_RIGHT_EDGE;
}

// The first key bound to `action`, or `none` when nothing is.
std::string FirstKey(const BINDINGS& b, int action, const char* none) {
    return b.keys[action].empty() ? none : KeyNames()[b.keys[action][0]].name;
}

}  // namespace

std::vector<HELPTEXT> HelpScreen(bool chinese, const BINDINGS& b) {
    // The Chinese words in GBK: the font's double-byte characters.
    const std::string controls = chinese ? "\xb2\xd9\xd7\xf7\xcb\xb5\xc3\xf7\xa3\xba" : "Controls:";
    const std::string start = chinese ? "\xbf\xaa\xca\xbc" : "start";
    const std::string jump = chinese ? "\xcc\xf8\xd4\xbe" : "jump";
    const std::string fire =
        chinese ? "\xb7\xa2\xc9\xe4\xd7\xd3\xb5\xaf\xa1\xa2\xbc\xd3\xcb\xd9" : "fire, hold to run";
    const std::string fireShort = chinese ? fire : "fire";
    const std::string walk = chinese ? "\xd0\xd0\xd7\xdf" : "walk";
    const std::string arrows = chinese ? "\xb7\xbd\xcf\xf2\xbc\xfc" : "Arrow keys";
    const std::string pause = chinese ? "\xd4\xdd\xcd\xa3" : "pause";
    const std::string full = chinese ? "\xc8\xab\xc6\xc1" : "full screen";
    const std::string fullShort = chinese ? full : "full";
    // As many of the bound keys as fit before the description, else the
    // first with the short description. The Chinese screen has always
    // quoted its letter keys.
    auto line = [&](int action, const std::string& what, const std::string& shortWhat) {
        auto quoted = [&](const std::string& k) {
            return chinese && k.size() == 1 ? "'" + k + "'" : k;
        };
        const std::string all = quoted(Keys(b, action, 50, ": " + what)) + ": " + what;
        if (Fits(50, all)) return all;
        return quoted(FirstKey(b, action, "")) + ": " + shortWhat;
    };
    const std::string walkKeys =
        DefaultArrows(b) ? arrows
                         : FirstKey(b, ACTION_LEFT, "-") + " / " + FirstKey(b, ACTION_RIGHT, "-");
    const std::string pauseKey = FirstKey(b, ACTION_PAUSE, "Esc");
    const std::string fullKey = FirstKey(b, ACTION_FULLSCREEN, "Alt+Enter");
    std::string pauseLine = pauseKey + ": " + pause + "   " + fullKey + ": " + full;
    if (!Fits(50, pauseLine))
        pauseLine = pauseKey + ": " + pause + "  " + fullKey + ": " + fullShort;
    return {
        {30, 30, controls},
        {50, 60, line(ACTION_START, start, start)},
        {50, 80, line(ACTION_JUMP, jump, jump)},
        {50, 100, line(ACTION_FIRE, fire, fireShort)},
        {50, 120, walkKeys + ": " + walk},
        {50, 140, pauseLine},
        {30, 160, "Tavrona, a small platform game."},
        {30, 180, "Its art, music and sound were"},
        {30, 200, "made for it. Font: GNU Unifont,"},
        {30, 220, "under the SIL OFL-1.1."},
    };
}
bool HelpInChinese(const std::string& setting, const std::string& desktopLanguage) {
    if (setting == "zh") return true;
    if (setting == "en") return false;
    return desktopLanguage.compare(0, 2, "zh") == 0;
}
