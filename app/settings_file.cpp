// The settings file on disk: read whole, created once, and edited by writing
// a new file beside it. Apart from settings.cpp, which only handles text, so
// that the browser build (no file system) can share the parser.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/settings.h"

namespace fs = std::filesystem;

namespace {

std::string Reason() {
    return errno != 0 ? std::strerror(errno) : "input/output error";
}

// Reads the whole of a regular file; a folder or a device is refused rather
// than read as empty or waited on.
int ReadWhole(const std::string& path, std::string* text, std::string* error) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (fs::is_directory(st)) {
        *error = "it is a folder, not a settings file";
        return CONFIG_UNREADABLE;
    }
    if (fs::exists(st) && !fs::is_regular_file(st)) {
        *error = "it is not a regular file";
        return CONFIG_UNREADABLE;
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        const int e = errno;
        *error = Reason();
        return e == ENOENT ? CONFIG_MISSING : CONFIG_UNREADABLE;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) {
        *error = Reason();
        return CONFIG_UNREADABLE;
    }
    *text = buffer.str();
    return CONFIG_READ;
}

// Puts `text` at `target` without ever writing the old file: a new file
// beside it, flushed and closed, then renamed over it. Any failure leaves
// the old file whole and the new one removed.
bool WriteBeside(const fs::path& target, const std::string& text, std::string* error) {
    fs::path fresh = target;
    fresh += ".new";
    std::error_code ec;
    // Ours if it is there at all, left by a write that died; never followed.
    fs::remove(fresh, ec);
    errno = 0;
    std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
    if (out) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        out.close();
    }
    if (!out) {
        *error = "cannot write " + fresh.string() + ": " + Reason();
        fs::remove(fresh, ec);
        return false;
    }
    const fs::file_status old = fs::status(target, ec);
    if (fs::is_regular_file(old)) fs::permissions(fresh, old.permissions(), ec);
    fs::rename(fresh, target, ec);
    if (ec) {
        *error = "cannot rename " + fresh.string() + " to " + target.string() + ": " + ec.message();
        fs::remove(fresh, ec);
        return false;
    }
    return true;
}

// Where the bytes of `path` live: the path itself, or a link's final target.
bool Target(const std::string& path, fs::path* target, std::string* error) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(path, ec))) {
        *target = path;
        return true;
    }
    *target = fs::canonical(path, ec);
    if (ec) {
        *error = path + " is a link to nothing; it is left as it is";
        return false;
    }
    return true;
}

}  // namespace

int ReadConfig(const std::string& path, SETTINGS* settings, std::vector<std::string>* warnings,
               std::string* error) {
    std::string text;
    const int read = ReadWhole(path, &text, error);
    if (read == CONFIG_READ) ReadConfigText(text, path, settings, warnings);
    return read;
}

bool CreateConfig(const std::string& path, std::string* error) {
    std::error_code ec;
    const fs::file_status there = fs::symlink_status(path, ec);
    if (fs::is_symlink(there)) {
        *error = path + " is a link to nothing; it is left as it is";
        return false;
    }
    if (fs::exists(there)) {
        *error = path + " is there already";
        return false;
    }
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    return WriteBeside(path, DefaultConfigText(), error);
}

bool KeepSettings(const std::string& path, const SETTINGS& before, const SETTINGS& after,
                  std::string* error) {
    // Nothing to keep: the file is not even read.
    bool changed = false;
    for (const SETTINGDEF& d : SettingDefs())
        changed = changed || (d.kept && d.format(after, d.arg) != d.format(before, d.arg));
    if (!changed) return true;
    fs::path target;
    if (!Target(path, &target, error)) return false;
    std::string text, why;
    const int read = ReadWhole(target.string(), &text, &why);
    if (read == CONFIG_MISSING) {
        // Gone since the start: made again, as on a first run.
        text = DefaultConfigText();
    } else if (read != CONFIG_READ) {
        *error = "cannot read " + path + ": " + why;
        return false;
    }
    const std::string kept = KeptConfigText(text, before, after);
    if (kept == text) return true;
    return WriteBeside(target, kept, error);
}

bool WriteFileBeside(const std::string& path, const std::string& text, std::string* error) {
    return WriteBeside(path, text, error);
}
