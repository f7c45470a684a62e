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
    for (int a : {ACTION_UP, ACTION_DOWN, ACTION_LEFT, ACTION_RIGHT}) {
        std::vector<int> keys;
        std::string why;
        ParseKeyList(actions[a].keys, &keys, &why);
        if (b.keys[a] != keys) return false;
    }
    return true;
}

}  // namespace

std::vector<HELPTEXT> HelpScreen(bool chinese, const BINDINGS& b) {
    // The Chinese words in GBK: the font's double-byte characters.
    const std::string controls = chinese ? "\xb2\xd9\xd7\xf7\xcb\xb5\xc3\xf7\xa3\xba" : "Controls:";
    const std::string start = chinese ? "\xbf\xaa\xca\xbc" : "start";
    const std::string jump = chinese ? "\xcc\xf8\xd4\xbe" : "jump";
    const std::string fire =
        chinese ? "\xb7\xa2\xc9\xe4\xd7\xd3\xb5\xaf\xa1\xa2\xbc\xd3\xcb\xd9" : "fire, hold to run";
    const std::string walk = chinese ? "\xd0\xd0\xd7\xdf" : "walk";
    const std::string arrows = chinese ? "\xb7\xbd\xcf\xf2\xbc\xfc" : "Arrow keys";
    const std::string pause = chinese ? "\xd4\xdd\xcd\xa3" : "pause";
    const std::string full = chinese ? "\xc8\xab\xc6\xc1" : "full screen";
    // The Chinese screen has always quoted its letter keys.
    auto key = [&](int action, const std::string& rest) {
        const std::string k = Keys(b, action, 50, rest + "''");
        return chinese && k.size() == 1 ? "'" + k + "'" : k;
    };
    const std::string walkKeys =
        DefaultArrows(b) ? arrows
                         : Keys(b, ACTION_LEFT, 50, "") + " / " + Keys(b, ACTION_RIGHT, 50, "");
    const std::string pauseKey = Keys(b, ACTION_PAUSE, 50, ": " + pause);
    const std::string fullKey = b.keys[ACTION_FULLSCREEN].empty()
                                    ? "Alt+Enter"
                                    : KeyNames()[b.keys[ACTION_FULLSCREEN][0]].name;
    std::string pauseLine = (pauseKey.empty() ? "Esc" : pauseKey.substr(0, pauseKey.find(','))) +
                            ": " + pause + "   " + fullKey + ": " + full;
    return {
        {30, 30, controls},
        {50, 60, key(ACTION_START, ": " + start) + ": " + start},
        {50, 80, key(ACTION_JUMP, ": " + jump) + ": " + jump},
        {50, 100, key(ACTION_FIRE, ": " + fire) + ": " + fire},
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
