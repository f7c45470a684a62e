// The help screen as the shell shows it: English or Chinese, naming the keys
// the player bound, with pause and fullscreen. The lines stand where the
// built-in ones do, in the renderer's colour.
#pragma once

#include <string>
#include <vector>

#include "app/bindings.h"
#include "graphics/graphman.h"

// The right edge no line may pass: 288 pixels less 8 to spare.
constexpr int HELP_RIGHT_EDGE = 280;

std::vector<HELPTEXT> HelpScreen(bool chinese, const BINDINGS& bindings);

// "auto", "en" or "zh" and the desktop's preferred language (as "zh_CN",
// "en", ...; empty when unknown): whether the help is to be Chinese.
bool HelpInChinese(const std::string& setting, const std::string& desktopLanguage);
