// Savestate files on disk: read whole, written beside and renamed.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tape/new_file.h"
#include "tape/savestate.h"

namespace fs = std::filesystem;

bool ReadSaveStateFile(const std::string& path, SAVESTATE* s, std::string* error) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) {
        *error = "cannot read state " + path + ": " + (ec ? ec.message() : "no such file");
        return false;
    }
    if (!fs::is_regular_file(st)) {
        *error = "cannot read state " + path + ": not a regular file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read state " + path + ": " + std::strerror(errno);
        return false;
    }
    // One byte past the limit is enough to refuse it.
    std::string text(static_cast<size_t>(SAVESTATE_MAX_BYTES) + 1, '\0');
    // A file shorter than the buffer sets the fail bit along with end of file, so only bad() marks
    // an error and gcount() gives the real length.
    in.read(&text[0], static_cast<std::streamsize>(text.size()));
    if (in.bad()) {
        *error = "cannot read state " + path + ": read error";
        return false;
    }
    text.resize(static_cast<size_t>(in.gcount()));
    return ReadSaveState(text, s, error, path);
}

bool WriteSaveStateFile(const std::string& path, const SAVESTATE& s, std::string* error) {
    std::error_code ec;
    // Links are not followed here, so a link at `path` is refused rather than replaced by the
    // rename below. ec is not tested, as a path that does not exist yet is the normal case.
    const fs::file_status st = fs::symlink_status(path, ec);
    if (fs::exists(st) && !fs::is_regular_file(st)) {
        *error = "cannot write state " + path + ": it is not a regular file";
        return false;
    }
    const std::string text = SaveStateText(s);
    // A part file of our own, never one left by another writer.
    std::string part;
    FILE* f = nullptr;
    // Only a name already in use moves on to the next number; any other error, such as a missing
    // folder, ends the search.
    for (int n = 1; n <= 100 && f == nullptr; ++n) {
        part = path + ".part" + std::to_string(n);
        f = CreateNewFile(part);
        if (f == nullptr && errno != EEXIST) break;
    }
    if (f == nullptr) {
        *error = "cannot write state " + part + ": " + std::strerror(errno);
        return false;
    }
    errno = 0;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // The call stands before "&& ok" so that flush and close still run after a failed write.
    ok = std::fflush(f) == 0 && ok;
    // Saved before fclose and remove can change errno.
    const int err = errno != 0 ? errno : EIO;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        fs::remove(part, ec);
        *error = "cannot write state " + part + ": " + std::strerror(err);
        return false;
    }
    // The part file lies in the same folder as `path`, so the rename needs no copy across file
    // systems.
    fs::rename(part, path, ec);
    if (ec) {
        *error = "cannot rename " + part + " to " + path + ": " + ec.message();
        // Only after the message is built, since remove overwrites ec.
        fs::remove(part, ec);
        return false;
    }
    return true;
}
