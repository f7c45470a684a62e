#include "app/helptext.h"

#include <algorithm>
#include <iterator>

#include "graphics/font.h"
#include "graphics/graph.h"

namespace {

// A space that no line breaks at: written between words that must stay
// together, drawn as a space. GBK never uses bytes below 0x40 inside a
// double-byte character, so it cannot be mistaken for half of one.
constexpr char KEEP = '\x1f';

constexpr int HELP_LEFT = 16;      // the heading and the credits
constexpr int ENTRY_LEFT = 24;     // one control per entry
constexpr int WRAP_INDENT = 16;    // an entry's further lines
constexpr int MAX_LINE_STEP = 20;  // as far apart as the old screen's lines
constexpr int GLYPH_HEIGHT = 16;
constexpr int MAX_LINES = VIEW_HEIGHT / GLYPH_HEIGHT;

// The words of both languages, in GBK (the font's double-byte characters).
struct WORDS {
    const char* controls;
    const char* start;
    const char* jump;
    const char* fire;
    const char* walk;
    const char* arrows;
    const char* upDown;
    const char* pause;
    const char* escape;      // pausing and, when paused, quitting
    const char* escapeOnly;  // pausing only
    const char* mute;
    const char* timer;
    const char* fullscreen;
    const char* pad;
    const char* slow;
    const char* step;
    const char* fast;
    const char* seek;
    const char* rewind;
    const char* states;  // null: the font has no characters for it
    const char* slot;
    const char* paused;
    const char* goOn;
    const char* quit;
    const char* credits[3];
};

const WORDS ENGLISH = {
    "Controls:",
    "start",
    "jump",
    "fire, hold to run",
    "walk",
    "Arrow keys",
    "up, down",
    "pause, go on",
    "pause, and quit when paused",
    "pause",
    "sound off and on",
    "timer",
    "full screen",
    "Pad:\x1fstick,\x1f"
    "D-pad:\x1fwalk  A:\x1fjump  B,\x1fX:\x1f"
    "fire  Start:\x1fstart",
    "slow motion",
    "step",
    "tape faster",
    "5 s back / on",
    "rewind",
    "save / load",
    "slot",
    "PAUSED\x1f-",
    "go\x1fon",
    "quit",
    {"Tavrona, a small platform game.", "Art, music, sound made for it.",
     "Font: GNU Unifont, SIL OFL-1.1."},
};

const WORDS CHINESE = {
    "\xb2\xd9\xd7\xf7\xcb\xb5\xc3\xf7\xa3\xba",                          // 操作说明：
    "\xbf\xaa\xca\xbc",                                                  // 开始
    "\xcc\xf8\xd4\xbe",                                                  // 跳跃
    "\xb7\xa2\xc9\xe4\xd7\xd3\xb5\xaf\xa1\xa2\xbc\xd3\xcb\xd9",          // 发射子弹、加速
    "\xd0\xd0\xd7\xdf",                                                  // 行走
    "\xb7\xbd\xcf\xf2\xbc\xfc",                                          // 方向键
    "\xc9\xcf\xa1\xa2\xcf\xc2",                                          // 上、下
    "\xd4\xdd\xcd\xa3\xa1\xa2\xbc\xcc\xd0\xf8",                          // 暂停、继续
    "\xd4\xdd\xcd\xa3\xa3\xac\xd4\xdd\xcd\xa3\xca\xb1\xcd\xcb\xb3\xf6",  // 暂停，暂停时退出
    "\xd4\xdd\xcd\xa3",                                                  // 暂停
    "\xc9\xf9\xd2\xf4\xbf\xaa\xb9\xd8",                                  // 声音开关
    "\xbc\xc6\xca\xb1",                                                  // timer
    "\xc8\xab\xc6\xc1",                                                  // 全屏
    // 手柄 十字键、摇杆：行走  A: 跳跃  B, X: 发射  Start: 开始
    "\xca\xd6\xb1\xfa\x1f\xca\xae\xd7\xd6\xbc\xfc\xa1\xa2\xd2\xa1\xb8\xcb\xa3\xba\xd0\xd0\xd7\xdf"
    "  A:\x1f\xcc\xf8\xd4\xbe  B,\x1fX:\x1f\xb7\xa2\xc9\xe4  Start:\x1f\xbf\xaa\xca\xbc",
    "\xc2\xfd\xb6\xaf\xd7\xf7",                  // 慢动作
    "\xd4\xdd\xcd\xa3\xca\xb1\xb5\xa5\xb2\xbd",  // 暂停时单步
    "\xc2\xbc\xcf\xf1\xbf\xec\xbd\xf8",          // 录像快进
    "\xba\xf3\xcd\xcb/\xc7\xb0\xbd\xf8"
    "5\xc3\xeb",         // 后退/前进5秒
    "\xba\xf3\xcd\xcb",  // 后退
    nullptr,
    nullptr,
    "\xd2\xd1\xd4\xdd\xcd\xa3",  // 已暂停
    "\xbc\xcc\xd0\xf8",          // 继续
    "\xcd\xcb\xb3\xf6",          // 退出
    {
        // Tavrona，一个小小的平台游戏。
        "Tavrona\xa3\xac\xd2\xbb\xb8\xf6\xd0\xa1\xd0\xa1\xb5\xc4\xc6\xbd\xcc\xa8\xd3\xce\xcf\xb7"
        "\xa1\xa3",
        // 美术、音乐和音效均为本作原创。
        "\xc3\xc0\xca\xf5\xa1\xa2\xd2\xf4\xc0\xd6\xba\xcd\xd2\xf4\xd0\xa7\xbe\xf9\xce\xaa\xb1\xbe"
        "\xd7\xf7\xd4\xad\xb4\xb4\xa1\xa3",
        // 字体：GNU Unifont，SIL OFL-1.1。
        "\xd7\xd6\xcc\xe5\xa3\xbaGNU Unifont\xa3\xacSIL OFL-1.1\xa1\xa3",
    },
};

int Width(const std::string& text) {
    return FontTextWidth(text.c_str());
}

// `text` as lines starting at x (the first) and x + indent (the rest), broken
// at spaces only, so that none passes the right edge unless one word alone
// would. A run of spaces at a break goes; KEEP is drawn as a space.
std::vector<std::string> Wrap(const std::string& text, int x, int indent) {
    std::vector<std::string> lines;
    std::string line, gap;
    size_t i = 0;
    while (i < text.size()) {
        const size_t end = std::min(text.find(' ', i), text.size());
        const std::string word = text.substr(i, end - i);
        size_t next = end;
        while (next < text.size() && text[next] == ' ')
            ++next;
        const int at = lines.empty() ? x : x + indent;
        if (line.empty()) {
            line = word;
        } else if (at + Width(line + gap + word) <= HELP_RIGHT_EDGE) {
            line += gap + word;
        } else {
            lines.push_back(line);
            line = word;
        }
        gap = text.substr(end, next - end);
        i = next;
    }
    if (!line.empty()) lines.push_back(line);
    for (std::string& l : lines)
        std::replace(l.begin(), l.end(), KEEP, ' ');
    return lines;
}

std::string KeyName(bool chinese, int key) {
    const std::string& name = KeyNames()[key].name;
    // The Chinese screen has always quoted its letter keys.
    return chinese && name.size() == 1 ? "'" + name + "'" : name;
}

// Keys as "W, Z", or "A / D" around a "/" of their own.
std::string Join(const std::vector<std::string>& keys, size_t n) {
    std::string text;
    for (size_t k = 0; k < n; ++k) {
        const bool slash = k > 0 && (keys[k] == "/" || keys[k - 1] == "/");
        text += (k == 0 ? "" : slash ? " " : ", ") + keys[k];
    }
    return text;
}

// One line's worth of help, before wrapping: keys, then what they do. When
// the screen runs out of lines the keys are cut short to "first +N".
struct ENTRY {
    std::vector<std::string> keys;
    std::string what;
    size_t shown;
    bool spare = false;  // the practice keys: left out before the screen overflows
    bool first = false;  // the savestate keys: left out before any key is cut short

    std::string Text() const {
        std::string text = Join(keys, shown);
        const auto cut = std::count_if(keys.begin() + shown, keys.end(),
                                       [](const std::string& k) { return k != "/"; });
        if (cut > 0) text += KEEP + ("+" + std::to_string(cut));
        if (!keys.empty()) text += ": ";
        return text + what;
    }
    int Lines() const { return static_cast<int>(Wrap(Text(), ENTRY_LEFT, WRAP_INDENT).size()); }
};

std::vector<std::string> Keys(bool chinese, const BINDINGS& b, int action) {
    std::vector<std::string> keys;
    for (int k : b.keys[action])
        keys.push_back(KeyName(chinese, k));
    return keys;
}

bool DefaultArrows(const BINDINGS& b) {
    const BINDINGS defaults = DefaultBindings();
    for (int a : {ACTION_UP, ACTION_DOWN, ACTION_LEFT, ACTION_RIGHT}) {
        if (b.keys[a] != defaults.keys[a]) return false;
    }
    return true;
}

// Two actions' keys as "A, J / D, L": one list, a "/" between.
std::vector<std::string> Pair(bool chinese, const BINDINGS& b, int first, int second) {
    std::vector<std::string> keys = Keys(chinese, b, first);
    std::vector<std::string> more = Keys(chinese, b, second);
    if (keys.empty()) keys.push_back("-");
    if (more.empty()) more.push_back("-");
    keys.push_back("/");
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

// The slots' keys, one each; "1-4" when they are bound as by default.
std::vector<std::string> SlotKeys(bool chinese, const BINDINGS& b) {
    const BINDINGS defaults = DefaultBindings();
    bool asDefault = true;
    for (int a = ACTION_SLOT_1; a < ACTION_SLOT_1 + STATE_SLOTS; ++a)
        asDefault = asDefault && b.keys[a] == defaults.keys[a];
    if (asDefault) return {"1-" + std::to_string(STATE_SLOTS)};
    std::vector<std::string> keys;
    for (int a = ACTION_SLOT_1; a < ACTION_SLOT_1 + STATE_SLOTS; ++a)
        if (!b.keys[a].empty()) keys.push_back(KeyName(chinese, b.keys[a][0]));
    return keys;
}

void Add(std::vector<ENTRY>* entries, std::vector<std::string> keys, const std::string& what) {
    const size_t n = keys.size();
    entries->push_back({std::move(keys), what, n});
}

}  // namespace

std::vector<HELPTEXT> HelpScreen(bool chinese, const BINDINGS& b, unsigned offers) {
    const WORDS& w = chinese ? CHINESE : ENGLISH;
    std::vector<ENTRY> entries;
    Add(&entries, Keys(chinese, b, ACTION_START), w.start);
    // The timer shares the jump line, the shortest: the screen has no line to spare.
    const std::vector<std::string> timer =
        (offers & OFFER_TIMER_KEYS) ? Keys(chinese, b, ACTION_TIMER) : std::vector<std::string>();
    const std::vector<std::string> jump = Keys(chinese, b, ACTION_JUMP);
    if (timer.empty()) {
        Add(&entries, jump, w.jump);
    } else if (jump.empty()) {
        Add(&entries, timer, w.timer);
    } else {
        Add(&entries, jump, w.jump + (",  " + Join(timer, timer.size()) + ": " + w.timer));
    }
    Add(&entries, Keys(chinese, b, ACTION_FIRE), w.fire);
    if (DefaultArrows(b)) {
        Add(&entries, {w.arrows}, w.walk);
    } else {
        // Up and down go on the walking line: the screen has no line to spare.
        const std::vector<std::string> upDown = Pair(chinese, b, ACTION_UP, ACTION_DOWN);
        Add(&entries, Pair(chinese, b, ACTION_LEFT, ACTION_RIGHT),
            w.walk + (",  " + Join(upDown, upDown.size()) + ": " + w.upDown));
    }
    Add(&entries, Keys(chinese, b, ACTION_PAUSE), w.pause);
    Add(&entries, {"Esc"}, (offers & OFFER_QUIT) ? w.escape : w.escapeOnly);
    if (offers & OFFER_MUTE_KEYS) Add(&entries, Keys(chinese, b, ACTION_MUTE), w.mute);
    std::vector<std::string> full;
    if (offers & OFFER_FULLSCREEN_KEYS) full = Keys(chinese, b, ACTION_FULLSCREEN);
    if (offers & OFFER_ALT_ENTER) full.push_back("Alt+Enter");
    if (!full.empty()) Add(&entries, full, w.fullscreen);
    // Two controls to an entry, as the walking line: the screen has few lines.
    auto two = [&](int first, const char* firstWhat, const std::vector<std::string>& more,
                   const char* moreWhat) {
        std::vector<std::string> keys = Keys(chinese, b, first);
        std::string what = keys.empty() ? "" : firstWhat;
        if (!more.empty()) {
            if (keys.empty()) {
                keys = more;
                what = moreWhat;
            } else {
                what += ",  " + Join(more, more.size()) + ": " + moreWhat;
            }
        }
        Add(&entries, keys, what);
        entries.back().spare = true;
    };
    if (offers & OFFER_PRACTICE) two(ACTION_SLOW, w.slow, Keys(chinese, b, ACTION_STEP), w.step);
    if (offers & OFFER_STATE_KEYS) {
        // Saving and loading share a line with the slots.
        if (w.states != nullptr) {
            std::string what = w.states;
            const std::vector<std::string> slots = SlotKeys(chinese, b);
            if (!slots.empty()) what += ",  " + Join(slots, slots.size()) + ": " + w.slot;
            if (b.keys[ACTION_SAVE_STATE].empty() && b.keys[ACTION_LOAD_STATE].empty()) what = "";
            Add(&entries, Pair(chinese, b, ACTION_SAVE_STATE, ACTION_LOAD_STATE), what);
            entries.back().spare = entries.back().first = true;
        }
        Add(&entries, Keys(chinese, b, ACTION_REWIND), w.rewind);
        entries.back().spare = entries.back().first = true;
    }
    if (offers & OFFER_TAPE_KEYS) {
        std::vector<std::string> seek;
        if (!b.keys[ACTION_SEEK_BACK].empty() || !b.keys[ACTION_SEEK_FORWARD].empty())
            seek = Pair(chinese, b, ACTION_SEEK_BACK, ACTION_SEEK_FORWARD);
        two(ACTION_FAST, w.fast, seek, w.seek);
    }
    if (offers & OFFER_GAMEPAD) Add(&entries, {}, w.pad);
    // An action bound to nothing has nothing to show.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const ENTRY& e) { return e.keys.empty() && e.what.empty(); }),
                  entries.end());

    const int credits = static_cast<int>(std::size(w.credits));
    bool heading = true;
    auto count = [&](bool gap) {
        int n = (heading ? 1 : 0) + credits + (gap ? 1 : 0);
        for (const ENTRY& e : entries)
            n += e.Lines();
        return n;
    };
    // Too many keys to wrap onto the screen: the gap before the credits goes,
    // then the heading if that is enough, then the savestate keys, then the
    // entry with the most lines gives up keys one at a time.
    const bool gap = count(true) <= MAX_LINES;
    heading = count(false) <= MAX_LINES || count(false) - 1 > MAX_LINES;
    while (count(gap) > MAX_LINES) {
        const auto optional =
            std::find_if(entries.rbegin(), entries.rend(), [](const ENTRY& e) { return e.first; });
        if (optional != entries.rend()) {
            entries.erase(std::next(optional).base());
            continue;
        }
        ENTRY* longest = nullptr;
        for (ENTRY& e : entries) {
            if (e.shown > 1 && e.Lines() > 1 &&
                (longest == nullptr || e.Lines() >= longest->Lines()))
                longest = &e;
        }
        if (longest == nullptr) {
            const auto spare = std::find_if(entries.rbegin(), entries.rend(),
                                            [](const ENTRY& e) { return e.spare; });
            if (spare == entries.rend()) break;
            entries.erase(std::next(spare).base());
            continue;
        }
        --longest->shown;
    }
    const int lines = count(gap);
    const int step = std::min(MAX_LINE_STEP, VIEW_HEIGHT / lines);
    int y = (VIEW_HEIGHT - step * lines) / 2;

    std::vector<HELPTEXT> out;
    if (heading) {
        out.push_back({HELP_LEFT, y, w.controls});
        y += step;
    }
    for (const ENTRY& e : entries) {
        int x = ENTRY_LEFT;
        for (const std::string& line : Wrap(e.Text(), ENTRY_LEFT, WRAP_INDENT)) {
            out.push_back({x, y, line});
            x = ENTRY_LEFT + WRAP_INDENT;
            y += step;
        }
    }
    if (gap) y += step;
    for (const char* line : w.credits) {
        out.push_back({HELP_LEFT, y, line});
        y += step;
    }
    return out;
}

std::string PauseText(bool chinese, const BINDINGS& b, unsigned offers) {
    const WORDS& w = chinese ? CHINESE : ENGLISH;
    std::string text = w.paused;
    const std::vector<std::string> keys = Keys(chinese, b, ACTION_PAUSE);
    if (!keys.empty()) {
        text += " ";
        for (size_t k = 0; k < keys.size(); ++k)
            text += (k == 0 ? "" : ", ") + keys[k];
        text += ":" + std::string(1, KEEP) + w.goOn;
    }
    // Escape quits from here, so it cannot also go on.
    if (offers & OFFER_QUIT)
        text += (keys.empty() ? " " : "  ") + ("Esc:" + (KEEP + std::string(w.quit)));
    std::string joined;
    for (const std::string& line : Wrap(text, 0, 0))
        joined += (joined.empty() ? "" : "\n") + line;
    return joined;
}

bool HelpInChinese(const std::string& setting, const std::string& desktopLanguage) {
    if (setting == "zh") return true;
    if (setting == "en") return false;
    return desktopLanguage.compare(0, 2, "zh") == 0;
}

// Where the title leaves room: the font is 8 pixels a character.
void NamePackInHelp(std::vector<HELPTEXT>* help, const std::string& packName) {
    if (help->empty()) return;
    std::string name = packName;
    if (name.size() > 14) name = name.substr(0, 12) + "..";
    const std::string line = "Levels: " + name;
    help->push_back({HELP_RIGHT_EDGE - 8 * static_cast<int>(line.size()), (*help)[0].y, line});
}
