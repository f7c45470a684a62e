// The help screen and the pause notice as the shell shows them: English or
// Chinese throughout, naming every key the player bound and only the controls
// the shell honours. The lines stand where the built-in ones do, in the
// renderer's colour.
#pragma once

#include <string>
#include <vector>

#include "app/bindings.h"
#include "graphics/graphman.h"

// The right edge no line may pass: 288 pixels less 8 to spare.
constexpr int HELP_RIGHT_EDGE = 280;

// What a shell honours besides the game's keys and pause, so that its help
// names nothing it would ignore.
enum : unsigned {
    OFFER_MUTE_KEYS = 1u << 0,        // the toggle_mute binding
    OFFER_FULLSCREEN_KEYS = 1u << 1,  // the toggle_fullscreen binding (F11)
    OFFER_ALT_ENTER = 1u << 2,        // Alt+Enter toggles full screen
    OFFER_QUIT = 1u << 3,             // Escape quits while paused
    OFFER_GAMEPAD = 1u << 4,
    OFFER_PRACTICE = 1u << 5,  // the slow_motion and step bindings
    // fast_forward, seek_back and seek_forward: only while a tape is shown,
    // which then leaves out the pad's line, for the room.
    OFFER_TAPE_KEYS = 1u << 6,
    OFFER_TIMER_KEYS = 1u << 7,  // the toggle_timer binding
    OFFER_STATE_KEYS = 1u << 8,  // rewind, save_state, load_state and the slots
};

std::vector<HELPTEXT> HelpScreen(bool chinese, const BINDINGS& bindings, unsigned offers);

// Names the pack being played on the help screen's first line, at its right.
void NamePackInHelp(std::vector<HELPTEXT>* help, const std::string& packName);

// The pause notice, e.g. "PAUSED - P, Pause: go on  Esc: quit", one line or
// more (split at '\n'), each no wider than the view less 8 pixels.
std::string PauseText(bool chinese, const BINDINGS& bindings, unsigned offers);

// "auto", "en" or "zh" and the desktop's preferred language (as "zh_CN",
// "en", ...; empty when unknown): whether the help is to be Chinese.
bool HelpInChinese(const std::string& setting, const std::string& desktopLanguage);
