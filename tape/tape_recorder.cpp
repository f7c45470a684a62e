/*
 * Moves the text that a CTapeWriter builds into a part file, then turns that file into the
 * finished tape. Open settles the names and creates the file, Keys and AfterTick feed the writer,
 * and AfterTick also drains it through Take, Write and Flush when enough ticks have passed. The
 * first failure latches `failed`; from then on Write and Flush do nothing and Close hands back the
 * stored message. `written` and `flushed` follow the length of the file, so that Close can cut a
 * broken part file back to its last good flush.
 */
#include "tape/tape_recorder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "tape/new_file.h"

namespace fs = std::filesystem;

namespace {

// Enough for any sane number of sessions, and no endless search.
constexpr int MAX_NAMES = 1000;

// What a thing that is not a regular file is, for the message.
const char* KindOf(fs::file_type type) {
    switch (type) {
        case fs::file_type::directory: return "a directory";
        case fs::file_type::character: return "a character device";
        case fs::file_type::block: return "a block device";
        case fs::file_type::fifo: return "a FIFO";
        case fs::file_type::socket: return "a socket";
        default: return "not a regular file";
    }
}

// run.tape -> run.N.tape, run -> run.N.
std::string Numbered(const std::string& path, int n) {
    const fs::path p(path);
    return (p.parent_path() /
            (p.stem().string() + "." + std::to_string(n) + p.extension().string()))
        .string();
}

}  // namespace

CTapeRecorder::~CTapeRecorder() {
    // Close, and a failed Open, leave `file` null, so a finished or kept tape is not touched here.
    if (file == nullptr) return;
    std::fclose(file);
    // Ended before its first tick (the window would not open): a header
    // alone is nothing of the player's.
    std::error_code ec;
    if (lines.Ticks() == 0 && !failed) fs::remove(part, ec);
}

bool CTapeRecorder::Open(const std::string& to, std::string* error, const LEVELPACK* pack) {
    std::error_code ec;
    path = to;
    // symlink_status looks at the link itself, where status would follow it and hide it. A path
    // with nothing there yet passes both checks below.
    fs::file_status st = fs::symlink_status(to, ec);
    if (fs::is_symlink(st)) {
        // Renaming over a link would replace it with a file: the tape goes
        // where it points instead.
        const fs::path target = fs::canonical(to, ec);
        if (ec) {
            *error = "cannot record to " + to + ": it is a link to nothing (" + ec.message() + ")";
            return false;
        }
        path = target.string();
        st = fs::status(path, ec);
    }
    if (fs::exists(st) && !fs::is_regular_file(st)) {
        *error = "cannot record to " + to + ": it is " + KindOf(st.type());
        return false;
    }
    std::string taken;
    for (int n = 0; n <= MAX_NAMES && file == nullptr; ++n) {
        part = n == 0 ? path + ".part" : path + "." + std::to_string(n) + ".part";
        file = CreateNewFile(part);
        // Only a taken name is worth another try. The break on any other error keeps errno as
        // CreateNewFile left it for the message below.
        if (file == nullptr && errno != EEXIST) break;
        if (file == nullptr && n == 0) taken = part;
    }
    if (file == nullptr) {
        *error = "cannot write " + part + ": " + std::strerror(errno);
        return false;
    }
    if (!taken.empty())
        note = taken + " is left from an earlier recording and kept; this one goes to " + part;
    lines = CTapeWriter(pack);
    Write(lines.Take());
    Flush();
    if (failed) {
        // Ours, and nothing in it worth keeping.
        std::fclose(file);
        file = nullptr;
        fs::remove(part, ec);
        *error = failure;
        return false;
    }
    return true;
}

void CTapeRecorder::Fail(int err, const std::string& name) {
    // The first failure is the one reported; a later one does not overwrite its message. An errno
    // of 0, as a short write may leave, becomes EIO.
    if (failed) return;
    failed = true;
    reason = std::strerror(err != 0 ? err : EIO);
    failure = "cannot write " + (name.empty() ? part : name) + ": " + reason;
}

void CTapeRecorder::Rewrite() {
    // TakeRestarted comes first in the test so that the flag is cleared even when the recording
    // has already failed.
    if (!lines.TakeRestarted() || failed || file == nullptr) return;
    const std::string text = lines.Take();
    std::string fresh;
    FILE* f = nullptr;
    for (int n = 1; n <= MAX_NAMES && f == nullptr; ++n) {
        fresh = part + ".new" + std::to_string(n);
        f = CreateNewFile(fresh);
        if (f == nullptr && errno != EEXIST) break;
    }
    if (f == nullptr) {
        Fail(errno, fresh);
        return;
    }
    errno = 0;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fflush(f) == 0 && ok;
    // Saved before fclose and remove, which may set errno themselves.
    const int err = errno;
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (!ok) {
        fs::remove(fresh, ec);
        Fail(err, fresh);
        return;
    }
    // Closed first: Windows renames no file that is open.
    std::fclose(file);
    // Null until the reopen below succeeds: if the rename or the reopen fails, the destructor
    // closes nothing twice and Close returns the failure.
    file = nullptr;
    fs::rename(fresh, part, ec);
    if (ec) {
        fs::remove(fresh, ec);
        Fail(EIO, part);
        reason = "cannot rename " + fresh + " to it";
        failure = "cannot rename " + fresh + " to " + part;
        return;
    }
    file = std::fopen(part.c_str(), "ab");
    if (file == nullptr) {
        Fail(errno);
        return;
    }
    // The part file is now the new text alone, so both counts start again from its size; with the
    // old ones Close would cut at the wrong byte.
    written = flushed = static_cast<int64_t>(text.size());
    lastFlush = lines.Ticks();
}

void CTapeRecorder::Write(const std::string& text) {
    if (failed || file == nullptr) return;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
        Fail(errno);
        return;
    }
    written += static_cast<int64_t>(text.size());
}

void CTapeRecorder::Flush() {
    if (failed || file == nullptr) return;
    errno = 0;
    if (std::fflush(file) != 0) {
        Fail(errno);
        return;
    }
    flushed = written;
    lastFlush = lines.Ticks();
}

void CTapeRecorder::Keys(const CGame& game, int mask) {
    lines.Keys(game, mask);
}

void CTapeRecorder::AfterTick(const CGame& game) {
    lines.AfterTick(game);
    if (lines.Ticks() - lastFlush >= TAPE_FLUSH_EVERY) {
        // The open line is cut first, so its ticks go out with this flush: with no key change and
        // no checkpoint since a flush at tick 20, the one at 40 writes a single line of 20 ticks.
        lines.CutLine();
        Write(lines.Take());
        Flush();
    }
}

std::string CTapeRecorder::TakeNote() {
    std::string n;
    n.swap(note);
    return n;
}

// A tape at PATH gets a second name before the new one is renamed over it:
// a hard link never replaces anything, and PATH is never missing.
bool CTapeRecorder::KeepOld(std::string* error) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(path, ec);
    if (!fs::exists(st)) return true;
    if (!fs::is_regular_file(st)) {
        *error = "cannot record to " + path + ": it is now " +
                 (fs::is_symlink(st) ? std::string("a link") : KindOf(st.type())) +
                 "; the tape is kept in " + part;
        return false;
    }
    for (int n = 1; n <= MAX_NAMES; ++n) {
        const std::string kept = Numbered(path, n);
        // Creating the link is also the test for a free name: file_exists means try the next
        // number, so no gap lies between checking a name and taking it.
        fs::create_hard_link(path, kept, ec);
        if (!ec) {
            note = "the earlier " + path + " is kept as " + kept;
            return true;
        }
        if (ec != std::errc::file_exists) {
            *error = "cannot keep the earlier " + path + " as " + kept + ": " + ec.message() +
                     "; the new tape is kept in " + part;
            return false;
        }
    }
    *error = "cannot keep the earlier " + path + ": no free name up to " +
             Numbered(path, MAX_NAMES) + "; the new tape is kept in " + part;
    return false;
}

bool CTapeRecorder::Close(const CGame& game, std::string* error) {
    if (file == nullptr) {
        *error = failed ? failure : "no tape is being recorded";
        return false;
    }
    Write(lines.Finished(game));
    Flush();
    errno = 0;
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    if (!closed) Fail(errno);
    std::error_code ec;
    if (failed) {
        // What was flushed whole ends with a whole line: keep only that.
        fs::resize_file(part, static_cast<uintmax_t>(flushed), ec);
        note = "the tape up to tick " + std::to_string(lastFlush) + " is kept in " + part;
        *error = failure;
        return false;
    }
    // Must come before the rename, which replaces a file already at `path`. If either fails, the
    // part file stays with the whole tape.
    if (!KeepOld(error)) return false;
    fs::rename(part, path, ec);
    if (ec) {
        *error = "cannot rename " + part + " to " + path + ": " + ec.message();
        return false;
    }
    return true;
}
