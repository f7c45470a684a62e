#pragma once

#include <cstdint>

// The frame index that means "in the shell" for tortoises and beetles.
constexpr int32_t SHELL_FRAME = 2;
