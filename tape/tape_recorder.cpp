#include "tape/tape_recorder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

CTapeRecorder::~CTapeRecorder() {
    if (file != nullptr) std::fclose(file);
}

bool CTapeRecorder::Open(const std::string& to, std::string* error) {
    path = to;
    part = to + ".part";
    file = std::fopen(part.c_str(), "wb");
    if (file == nullptr) {
        *error = "cannot write " + part + ": " + std::strerror(errno);
        return false;
    }
    Write(lines.Take());
    Flush();
    if (failed) {
        *error = failure;
        return false;
    }
    return true;
}

void CTapeRecorder::Fail(int err) {
    if (failed) return;
    failed = true;
    failure = "cannot write " + part + ": " + std::strerror(err != 0 ? err : EIO);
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
        lines.CutLine();
        Write(lines.Take());
        Flush();
    }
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
        std::filesystem::resize_file(part, static_cast<uintmax_t>(flushed), ec);
        *error = failure;
        return false;
    }
    std::filesystem::rename(part, path, ec);
    if (ec) {
        *error = "cannot rename " + part + " to " + path + ": " + ec.message();
        return false;
    }
    return true;
}
