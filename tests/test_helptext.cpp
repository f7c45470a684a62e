// The help screen's and the pause notice's text: every bound key named, only
// what the shell honours, one language, and nothing past the screen's edges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/helptext.h"
#include "app/settings.h"
#include "graphics/font.h"
#include "graphics/graph.h"

namespace {

constexpr unsigned SDL_OFFERS = OFFER_MUTE_KEYS | OFFER_FULLSCREEN_KEYS | OFFER_ALT_ENTER |
                                OFFER_QUIT | OFFER_GAMEPAD | OFFER_PRACTICE | OFFER_TIMER_KEYS |
                                OFFER_STATE_KEYS;
// A tape shown: its keys in place of the pad's line.
constexpr unsigned SDL_TAPE_OFFERS = (SDL_OFFERS & ~OFFER_GAMEPAD) | OFFER_TAPE_KEYS;
constexpr unsigned WIN32_OFFERS = OFFER_MUTE_KEYS | OFFER_FULLSCREEN_KEYS | OFFER_ALT_ENTER |
                                  OFFER_QUIT | OFFER_PRACTICE | OFFER_TAPE_KEYS | OFFER_TIMER_KEYS |
                                  OFFER_STATE_KEYS;
constexpr unsigned WEB_OFFERS = OFFER_ALT_ENTER | OFFER_GAMEPAD;
constexpr int CELL_HEIGHT = 16;  // the font's line

// The GBK words the Chinese screen must use instead of the English ones.
const char QUIT_ZH[] = "\xcd\xcb\xb3\xf6";
// Two bytes a character in GBK, so these four bytes are two characters.
const char JUMP_ZH[] = "\xcc\xf8\xd4\xbe";

// Whether every character of `text` draws ink (a space draws none).
std::string MissingGlyphs(const std::string& text) {
    // Collects the characters that left no ink, each in brackets, so a failed comparison with ""
    // shows which ones they are. An empty result means that the font drew them all.
    std::string missing;
    for (size_t i = 0; i < text.size();) {
        // A byte of 0x80 or more opens a two-byte GBK character. Both bytes must go to FontDraw
        // together, since half a character has no glyph of its own.
        const size_t n = (static_cast<unsigned char>(text[i]) >= 0x80) ? 2 : 1;
        const std::string one = text.substr(i, n);
        i += n;
        if (one == " ") continue;
        // A new zeroed canvas for each character, 32 pixels wide and 16 high, so ink from the one
        // before cannot hide an empty glyph.
        std::vector<uint32_t> pixels(32 * 16, 0);
        std::vector<uint32_t*> rows(16);
        for (int y = 0; y < 16; ++y)
            rows[y] = &pixels[y * 32];
        FontDraw(rows.data(), 32, 16, 0, 0, one.c_str(), 1);
        bool ink = false;
        // The canvas started at zero, so a pixel that is not zero now was put there by FontDraw.
        for (uint32_t p : pixels)
            ink = ink || p != 0;
        if (!ink) missing += "[" + one + "]";
    }
    return missing;
}

// The last line gets its line break too. A wanted text can therefore end in "\n" to demand that
// nothing follows it on its line, as "Esc: pause\n" does for the web shell.
std::string AllText(const std::vector<HELPTEXT>& lines) {
    std::string all;
    for (const HELPTEXT& l : lines)
        all += l.text + "\n";
    return all;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The text cut into key-sized words, so that "P" is not found in "PAUSED".
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        // The plus sign does not cut, so "Alt+Enter" stays one word and cannot pass for the Enter
        // key. Quotes do cut, so the Chinese screen's 'P' yields P. The second byte of a GBK
        // character is 0x40 or more, above all these separators, so going byte by byte does not
        // split one.
        if (c == ' ' || c == ',' || c == ':' || c == '\n' || c == '\'' || c == '/') {
            if (!word.empty()) words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    // A text that does not end in a separator still has its last word waiting here.
    if (!word.empty()) words.push_back(word);
    return words;
}

bool HasWord(const std::string& text, const std::string& word) {
    for (const std::string& w : Words(text))
        if (w == word) return true;
    return false;
}

// Starts from the default bindings and replaces the keys of the listed actions, so the others keep
// theirs. A key list that does not parse fails the running test with the parser's own message, but
// the bindings are still returned.
BINDINGS Bind(std::initializer_list<std::pair<int, const char*>> lists) {
    BINDINGS b = DefaultBindings();
    for (const auto& [action, keys] : lists) {
        std::string error;
        EXPECT_TRUE(ParseKeyList(keys, &b.keys[action], &error)) << error;
    }
    return b;
}

// One set of bindings to lay out; the name goes into the trace of a failing check.
struct LAYOUTCASE {
    const char* name;
    BINDINGS bindings;
    bool everyKeyNamed;  // false: so many keys that some are cut to "+N"
};

std::vector<LAYOUTCASE> LayoutCases() {
    return {
        {"defaults", DefaultBindings(), true},
        {"two_keys_each",
         Bind({{ACTION_JUMP, "W, Space"},
               {ACTION_FIRE, "Q, LShift"},
               {ACTION_MUTE, "M, F10"},
               {ACTION_FULLSCREEN, "F11, F12"},
               {ACTION_LEFT, "Left, A"},
               {ACTION_RIGHT, "Right, D"}}),
         true},
        // More keys than the screen has lines for: some are counted, not named.
        {"long_names",
         Bind({{ACTION_FIRE, "KP_Multiply, Backspace, RightBracket, Semicolon"},
               {ACTION_PAUSE, "ScrollLock, PrintScreen, Pause"},
               {ACTION_FULLSCREEN, "F11, F12, LeftBracket"},
               {ACTION_START, "Enter, KP_Enter, Space, Tab"},
               {ACTION_LEFT, "Left, A, J"},
               {ACTION_RIGHT, "Right, D, L"}}),
         false},
        // Every key the game knows, nearly, on one action: no screen holds
        // them all, and no line may run off it for that.
        {"many_keys",
         Bind({{ACTION_JUMP,
                "A, B, C, D, E, F, G, H, I, J, K, L, N, O, R, S, T, U, V, X, Y, Z, "
                "0, 1, 2, 3, 4, 5, 6, 7, 8, 9, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10"},
               {ACTION_FIRE,
                "KP_0, KP_1, KP_2, KP_3, KP_4, KP_5, KP_6, KP_7, KP_8, KP_9, "
                "KP_Divide, KP_Multiply, KP_Minus, KP_Plus, KP_Period"}}),
         false},
    };
}

TEST(HelpScreen, EveryLineFitsTheScreenAndNamesTheBoundKeys) {
    for (const LAYOUTCASE& c : LayoutCases()) {
        for (bool chinese : {false, true}) {
            for (unsigned offers : {SDL_OFFERS, SDL_TAPE_OFFERS, WIN32_OFFERS, WEB_OFFERS}) {
                SCOPED_TRACE(std::string(c.name) + (chinese ? " zh" : " en") + " offers " +
                             std::to_string(offers));
                const std::vector<HELPTEXT> lines = HelpScreen(chinese, c.bindings, offers);
                ASSERT_FALSE(lines.empty());
                int lastY = -CELL_HEIGHT;
                for (const HELPTEXT& line : lines) {
                    EXPECT_GE(line.x, 0) << line.text;
                    EXPECT_LE(line.x + FontTextWidth(line.text.c_str()), HELP_RIGHT_EDGE)
                        << line.text;
                    // Lines never overlap and the last one ends on the screen.
                    EXPECT_GE(line.y, lastY + CELL_HEIGHT) << line.text;
                    EXPECT_GE(line.y, 0) << line.text;
                    EXPECT_LE(line.y + CELL_HEIGHT, VIEW_HEIGHT) << line.text;
                    EXPECT_EQ(MissingGlyphs(line.text), "") << line.text;
                    lastY = line.y;
                }
                const std::string all = AllText(lines);
                if (c.everyKeyNamed) {
                    for (int action = 0; action < ACTION_COUNT; ++action) {
                        // The page has no binding for these; the arrow keys
                        // as bound by default are named as one.
                        if (offers == WEB_OFFERS &&
                            (action == ACTION_MUTE || action == ACTION_FULLSCREEN ||
                             action == ACTION_SLOW || action == ACTION_STEP ||
                             action == ACTION_TIMER))
                            continue;
                        // Named only while a tape is shown.
                        if (!(offers & OFFER_TAPE_KEYS) &&
                            (action == ACTION_FAST || action == ACTION_SEEK_BACK ||
                             action == ACTION_SEEK_FORWARD))
                            continue;
                        if (action <= ACTION_RIGHT &&
                            c.bindings.keys[action] == DefaultBindings().keys[action])
                            continue;
                        // Offered, they go whole before any key is cut short,
                        // so only the default keys leave room for them.
                        if (action >= ACTION_REWIND &&
                            (!(offers & OFFER_STATE_KEYS) || std::string(c.name) != "defaults"))
                            continue;
                        // The font has no characters for saving and loading.
                        if (action >= ACTION_SAVE_STATE && chinese) continue;
                        // The slots as bound by default are named as one.
                        if (action >= ACTION_SLOT_1 &&
                            c.bindings.keys[action] == DefaultBindings().keys[action]) {
                            EXPECT_TRUE(HasWord(all, "1-4")) << all;
                            continue;
                        }
                        for (int k : c.bindings.keys[action])
                            EXPECT_TRUE(HasWord(all, KeyNames()[k].name))
                                << KeyNames()[k].name << " in\n"
                                << all;
                    }
                } else {
                    EXPECT_TRUE(Has(all, "+")) << all;  // the cut keys are counted
                }
                // One language: the credits and the rest follow the setting.
                // The heading may give its line to the keys on a crowded screen.
                if (chinese || !(offers & OFFER_STATE_KEYS)) {
                    EXPECT_EQ(Has(all, "Controls:"), !chinese) << all;
                }
                EXPECT_EQ(Has(all, "a small platform game"), !chinese) << all;
            }
        }
    }
}

TEST(HelpScreen, ListsOnlyWhatTheShellHonours) {
    // Each row gives one shell's offers, the texts its screen must hold and the texts it must not.
    // The absent list catches a line that is shown although its offer bit is not set.
    struct {
        const char* shell;
        unsigned offers;
        std::vector<const char*> shown;
        std::vector<const char*> absent;
    } cases[] = {
        {"sdl",
         SDL_OFFERS,
         {"M: sound off and on", "F11, Alt+Enter: full screen", "Esc: pause, and quit when paused",
          "Pad: stick, D-pad: walk", "A: jump", "B, X: fire", "Start: start"},
         {}},
        {"win32",
         WIN32_OFFERS,
         {"M: sound off and on", "F11, Alt+Enter: full screen", "quit when paused"},
         {"Pad:"}},
        {"web",
         WEB_OFFERS,
         {"Alt+Enter: full screen", "Esc: pause\n", "Pad:"},
         {"F11", "M:", "quit"}},
    };
    for (const auto& c : cases) {
        // The wanted texts are English and name default keys, so a change to DefaultBindings() has
        // to be followed in the table.
        const std::string all = AllText(HelpScreen(false, DefaultBindings(), c.offers));
        for (const char* want : c.shown)
            EXPECT_TRUE(Has(all, want)) << c.shell << ": " << want << " in\n" << all;
        for (const char* not_ : c.absent)
            EXPECT_FALSE(Has(all, not_)) << c.shell << ": " << not_ << " in\n" << all;
    }
}

TEST(HelpScreen, NamesEveryKeyOfAnAction) {
    const std::string defaults = AllText(HelpScreen(false, DefaultBindings(), SDL_OFFERS));
    for (const char* want :
         {"Enter, KP_Enter: start", "W: jump", "Q: fire", "Arrow keys: walk", "P, Pause: pause"})
        EXPECT_TRUE(Has(defaults, want)) << want << " in\n" << defaults;

    // Rebinding the directions breaks up the "Arrow keys" wording: left and right then share one
    // line, with a slash between the two actions and commas between keys of the same action, as in
    // "A / D, L: walk".
    const BINDINGS b = Bind({{ACTION_JUMP, "Z, Space"},
                             {ACTION_LEFT, "A"},
                             {ACTION_RIGHT, "D, L"},
                             {ACTION_UP, "W"},
                             {ACTION_DOWN, "S"}});
    const std::string rebound = AllText(HelpScreen(false, b, SDL_OFFERS));
    for (const char* want : {"Z, Space: jump", "A / D, L: walk", "W / S: up, down"})
        EXPECT_TRUE(Has(rebound, want)) << want << " in\n" << rebound;
    // The Chinese screen quotes a letter key as it always did.
    EXPECT_TRUE(
        Has(AllText(HelpScreen(true, b, SDL_OFFERS)), std::string("'Z', Space: ") + JUMP_ZH));
}

TEST(PauseText, NamesThePauseKeysAndFitsTheView) {
    // The wanted notice is spelled out in full, spaces and line break included. In long_keys the
    // break falls after a comma between two keys, so no key name is split.
    struct {
        const char* name;
        bool chinese;
        BINDINGS bindings;
        unsigned offers;
        std::string want;
    } cases[] = {
        {"defaults", false, DefaultBindings(), SDL_OFFERS, "PAUSED - P, Pause: go on  Esc: quit"},
        {"page", false, Bind({{ACTION_PAUSE, "P"}}), WEB_OFFERS, "PAUSED - P: go on"},
        // Long names go onto a second line, never off the band.
        {"long_keys", false, Bind({{ACTION_PAUSE, "PrintScreen, ScrollLock, Pause"}}), SDL_OFFERS,
         "PAUSED - PrintScreen, ScrollLock,\nPause: go on  Esc: quit"},
        {"chinese", true, DefaultBindings(), SDL_OFFERS,
         "\xd2\xd1\xd4\xdd\xcd\xa3 'P', Pause: \xbc\xcc\xd0\xf8  Esc: " + std::string(QUIT_ZH)},
    };
    for (const auto& c : cases) {
        const std::string text = PauseText(c.chinese, c.bindings, c.offers);
        EXPECT_EQ(text, c.want) << c.name;
        size_t start = 0;
        // The <= lets an empty text or an empty last line have its turn as well. After the last
        // line, start is size() + 1 and the loop ends.
        while (start <= text.size()) {
            // find returns npos, the largest size_t, when no line break is left, and std::min
            // turns that into the end of the text.
            const size_t end = std::min(text.find('\n', start), text.size());
            const std::string line = text.substr(start, end - start);
            // Each line is measured by itself, leaving at least 8 pixels of the view's width free.
            EXPECT_LE(FontTextWidth(line.c_str()), VIEW_WIDTH - 8) << c.name << ": " << line;
            // The line break was cut off above, so it does not reach the glyph check, where a
            // character without ink counts as missing.
            EXPECT_EQ(MissingGlyphs(line), "") << c.name << ": " << line;
            start = end + 1;
        }
    }
}

TEST(HelpScreen, LanguageFromTheSettingOrTheDesktop) {
    // An explicit "zh" or "en" wins over the desktop's language, so the two arguments disagree on
    // purpose here and in the next check.
    EXPECT_TRUE(HelpInChinese("zh", "en_US"));
    EXPECT_FALSE(HelpInChinese("en", "zh_CN"));
    // With "auto" the desktop decides, and "zh" counts with or without a country after it.
    EXPECT_TRUE(HelpInChinese("auto", "zh_CN"));
    EXPECT_TRUE(HelpInChinese("auto", "zh"));
    EXPECT_FALSE(HelpInChinese("auto", "en"));
    // A desktop that names no language gets the English screen.
    EXPECT_FALSE(HelpInChinese("auto", ""));
}

}  // namespace
