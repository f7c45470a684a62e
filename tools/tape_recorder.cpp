#include "tools/tape_recorder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "tools/tape.h"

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
    Write("#! tavrona-tape 1\n#! game " TAVRONA_VERSION "\n");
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
    lastFlush = ticks;
}

void CTapeRecorder::WriteOpenLine() {
    if (lineTicks > 0) Write(std::to_string(lineTicks) + " " + KeysWord(lineKeys) + "\n");
    lineTicks = 0;
}

void CTapeRecorder::Keys(int mask) {
    pending.push_back(mask);
}

void CTapeRecorder::AfterTick(const CGame& game) {
    // The messages that change the keys held, as the player will send them.
    std::vector<int> changes;
    for (int mask : pending) {
        if (mask != held) {
            changes.push_back(mask);
            held = mask;
        }
    }
    pending.clear();
    if (!changes.empty()) {
        WriteOpenLine();
        for (size_t i = 0; i + 1 < changes.size(); ++i)
            Write("0 " + KeysWord(changes[i]) + "\n");
        lineKeys = changes.back();
    }
    ++ticks;
    ++lineTicks;
    if (ticks % TAPE_CHECK_EVERY == 0) {
        // A line whose keys are the ones held sends nothing, so the open line
        // can be cut here and go on after the checkpoint.
        WriteOpenLine();
        Write(CheckLine(game, ticks) + "\n");
    }
    if (ticks - lastFlush >= TAPE_FLUSH_EVERY) {
        WriteOpenLine();
        Flush();
    }
}

bool CTapeRecorder::Close(const CGame& game, std::string* error) {
    if (file == nullptr) {
        *error = failed ? failure : "no tape is being recorded";
        return false;
    }
    // Key messages after the last tick change nothing that was played.
    pending.clear();
    WriteOpenLine();
    Write(TapeEndLine(game, ticks) + "\n");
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
