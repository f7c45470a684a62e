// The splits file on disk: read whole, and written beside and renamed over.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/settings.h"
#include "app/splits.h"

// Starts from a fresh object, so no bests or flags of an earlier read remain.
bool CSplitBests::Read(const std::string& path, std::string* error) {
    *this = CSplitBests();
    std::error_code ec;
    const auto st = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(st)) return true;
    if (!std::filesystem::is_regular_file(st)) {
        unreadable = true;
        *error = "cannot read " + path + ": it is not a regular file";
        return false;
    }
    // Cleared so that an older error is not reported; a stream may fail without setting errno, and
    // then EIO stands in.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream buffer;
    if (in) buffer << in.rdbuf();
    // Tests the input stream, not the buffer: an empty file sets the buffer's fail bit but is
    // simply no bests yet.
    if (!in || in.bad()) {
        unreadable = true;
        *error = "cannot read " + path + ": " + std::strerror(errno != 0 ? errno : EIO);
        return false;
    }
    Parse(buffer.str());
    return true;
}

bool CSplitBests::Write(const std::string& path, std::string* error) {
    if (unreadable) {
        *error = "the splits file " + path + " could not be read, so it is not written";
        return false;
    }
    if (!changed) return true;
    // On failure changed stays set, so a later Write tries again.
    if (!WriteFileBeside(path, text, error)) return false;
    changed = false;
    return true;
}
