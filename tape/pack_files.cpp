/*
 * Builds the list of folders that hold level packs, finds a pack there by name or by path, reads
 * it, and lists what is there. The order made by LevelsFolders is the precedence: FindPack stops
 * at the first folder that has the name, and ListPacks marks later files of that name as hidden,
 * so the two must keep walking the list alike. Both read through LoadPackFile, which hands the
 * bytes to ReadLevelPack. Failures come back as false with lines appended to `messages`, which is
 * not cleared here.
 */
#include "tape/pack_files.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const char BUILT_IN_NAME[] = "tavrona";

// The size test must come first: for a string shorter than `tail` the subtraction would wrap
// around and compare would throw.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string Summary(const LEVELPACK& pack) {
    const size_t n = pack.maps.size();
    return pack.name + ": " + std::to_string(n) + (n == 1 ? " level" : " levels") + " by " +
           pack.author;
}

}  // namespace

std::string XdgLevelsFolder(const char* xdgDataHome, const char* home) {
    // The XDG rule: a relative XDG_DATA_HOME is to be ignored.
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/')
        return std::string(xdgDataHome) + "/tavrona/levels";
    if (home != nullptr && home[0] != '\0')
        return std::string(home) + "/.local/share/tavrona/levels";
    return "";
}

std::vector<std::string> XdgSystemLevelsFolders(const char* xdgDataDirs,
                                                const std::string& exeDir) {
    // The XDG rule: unset or empty means these two; relative entries are ignored.
    const std::string dirs = xdgDataDirs != nullptr && xdgDataDirs[0] != '\0'
                                 ? std::string(xdgDataDirs)
                                 : std::string("/usr/local/share:/usr/share");
    std::vector<std::string> folders;
    std::istringstream in(dirs);
    // "/a::b:/c/" gives "/a", "", "b" and "/c/"; the empty and the relative entry are dropped,
    // leaving /a/tavrona/levels and /c/tavrona/levels.
    for (std::string dir; std::getline(in, dir, ':');) {
        if (dir.empty() || dir[0] != '/') continue;
        while (dir.size() > 1 && dir.back() == '/')
            dir.pop_back();
        folders.push_back(dir + "/tavrona/levels");
    }
    if (!exeDir.empty())
        folders.push_back((fs::path(exeDir) / ".." / "share" / "tavrona" / "levels").string());
    return folders;
}

std::vector<LEVELSFOLDER> LevelsFolders(const std::string& user,
                                        const std::vector<std::string>& installed) {
    std::vector<LEVELSFOLDER> folders;
    std::set<std::string> seen;
    // The same folder by two spellings (/usr/games/../share and /usr/share) is one.
    auto add = [&](const std::string& path, const char* where) {
        if (path.empty()) return;
        std::error_code ec;
        // Resolves links in the part of the path that exists and tidies the rest, so a folder that
        // is not there yet still gets a key. If that fails, the key comes from the spelling alone.
        fs::path key = fs::weakly_canonical(path, ec);
        if (ec) key = fs::path(path).lexically_normal();
        // The key only decides whether the folder is new; the path is kept as it was given, so
        // messages show that spelling.
        if (seen.insert(key.string()).second) folders.push_back({path, where});
    };
    add(user, "user");
    for (const std::string& path : installed)
        add(path, "installed");
    return folders;
}

bool LoadPackFile(const std::string& path, LEVELPACK* pack, std::vector<std::string>* messages) {
    std::error_code ec;
    // Links are followed, so a link to a regular file passes. A folder, pipe or device is refused
    // before it is opened, as reading one could block or never end.
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::is_regular_file(st)) {
        messages->push_back("cannot read level pack " + path + ": " +
                            (ec ? ec.message() : std::string("not a regular file")));
        return false;
    }
    const auto size = fs::file_size(path, ec);
    // Tested before the read, so that an oversized file is not first pulled into memory.
    if (!ec && size > static_cast<uintmax_t>(PACK_MAX_BYTES)) {
        messages->push_back("cannot read level pack " + path + ": larger than " +
                            std::to_string(PACK_MAX_BYTES) + " bytes");
        return false;
    }
    // Streams need not set errno. Cleared here, it cannot carry an older error into the message
    // below, and if it is still 0 the message falls back to EIO.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // An empty file sets the fail bit on `bytes`, not on `in`, so it passes the test below and
    // ReadLevelPack gets an empty string.
    if (in) bytes << in.rdbuf();
    if (!in || in.bad()) {
        messages->push_back("cannot read level pack " + path + ": " +
                            std::strerror(errno != 0 ? errno : EIO));
        return false;
    }
    std::vector<LEVELNOTE> notes;
    const bool ok = ReadLevelPack(bytes.str(), pack, &notes);
    for (const LEVELNOTE& n : notes)
        messages->push_back(NoteText(path, n));
    return ok;
}

bool FindPack(const std::string& given, const std::vector<LEVELSFOLDER>& folders,
              std::unique_ptr<LEVELPACK>* pack, std::vector<std::string>* messages) {
    pack->reset();
    // Decided before any folder is looked at: true with *pack null means the built-in pack.
    if (given == BUILT_IN_NAME) return true;
    std::string path = given;
    // "mine.tvl" is opened as it stands, relative to the working directory, while "mine" is looked
    // up in the folders.
    const bool isPath = given.find_first_of("/\\") != std::string::npos || EndsWith(given, ".tvl");
    if (!isPath) {
        // A name only ever finds NAME.tvl in one of the folders: no path can come of it.
        if (!IsPackName(given)) {
            messages->push_back("no level pack " + given +
                                ": a pack's name is letters, digits, '-', '_' and '.'");
            return false;
        }
        if (folders.empty()) {
            messages->push_back("no level pack " + given +
                                ": no levels folder is known (give the file's path)");
            return false;
        }
        path.clear();
        std::string searched;
        for (const LEVELSFOLDER& folder : folders) {
            const std::string file = (fs::path(folder.path) / (given + ".tvl")).string();
            std::error_code ec;
            // The first match ends the search even if that file then fails to load; later folders
            // are not tried.
            if (fs::exists(file, ec)) {
                path = file;
                break;
            }
            searched += (searched.empty() ? "" : ", ") + folder.path;
        }
        if (path.empty()) {
            messages->push_back("no level pack " + given + " in " + searched +
                                " (tavrona --list-levels lists them)");
            return false;
        }
    }
    // Read into a pack of its own, so *pack stays null when the load fails.
    auto read = std::make_unique<LEVELPACK>();
    if (!LoadPackFile(path, read.get(), messages)) return false;
    *pack = std::move(read);
    return true;
}

std::vector<std::string> ListPacks(const std::vector<LEVELSFOLDER>& folders) {
    std::vector<std::string> lines = {Summary(BuiltInPack()) + " (built in)"};
    // What --levels NAME would find first: a later folder's file of that name is hidden.
    std::set<std::string> names;
    for (const LEVELSFOLDER& folder : folders) {
        std::error_code ec;
        std::vector<fs::path> files;
        // A folder that is missing or cannot be opened sets `ec` and adds no lines. An error
        // partway ends the walk but keeps the files found so far.
        for (fs::directory_iterator it(folder.path, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".tvl") files.push_back(it->path());
        // Directory order is unspecified; sorting keeps the listing the same from run to run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            const std::string name = file.stem().string();
            // The name is noted before the file is read, so a broken file hides later ones too,
            // just as FindPack would stop at it.
            const bool hidden = !names.insert(name).second;
            LEVELPACK pack;
            std::vector<std::string> messages;
            std::string line;
            if (LoadPackFile(file.string(), &pack, &messages)) {
                line = Summary(pack) + " (" + folder.where + ": " + file.string() + ")";
            } else {
                line = messages.empty() ? file.string() + ": cannot be read" : messages[0];
            }
            if (hidden) line += " (hidden by the " + name + ".tvl above)";
            lines.push_back(line);
        }
    }
    return lines;
}
