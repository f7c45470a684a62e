// SHA-256, small and portable: the same digest on every build, so that a
// tape can name the level pack it was played on.
#pragma once

#include <string>

// The digest of `bytes` as 64 lower-case hex digits.
std::string Sha256Hex(const std::string& bytes);
