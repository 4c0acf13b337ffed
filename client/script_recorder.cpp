/*
 * Frames are only counted as they pass, and the count goes out as one line when the next command
 * or the close comes. Text reaches the file through Write, whose first failure closes it and keeps
 * the reason. From then on commands return false and Close reports that failure.
 */
#include "client/script_recorder.h"

#include <cerrno>
#include <cstring>
#include <sstream>

#include "platform/text/text_quote.h"

namespace carpark::client {

bool ScriptRecorder::Open(const std::string& path, const std::string& header, std::string* error) {
    path_ = path;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        *error = Problem(errno);
        return false;
    }
    std::istringstream lines(header);
    std::string text;
    // "a\nb" becomes "# a\n# b\n"; an empty header writes nothing and still succeeds.
    for (std::string line; std::getline(lines, line);) text += "# " + line + '\n';
    if (Write(text)) return true;
    *error = error_;
    error_.clear();  // a recording that never began has not failed
    return false;
}

std::string ScriptRecorder::Problem(int err) const {
    return "cannot write the recording " + QuoteText(path_) + ": " + std::strerror(err);
}

bool ScriptRecorder::Write(const std::string& text) {
    if (!file_) return false;
    // Flushed at once: what a full disk refuses is known now, not at the end.
    if (std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fflush(file_) == 0) return true;
    // Taken before fclose, which may change errno.
    error_ = Problem(errno);
    std::fclose(file_);
    file_ = nullptr;
    return false;
}

bool ScriptRecorder::FlushFrames() {
    if (frames_ == 0) return true;
    const long long frames = frames_;
    frames_ = 0;
    return Write("frames " + std::to_string(frames) + '\n');
}

bool ScriptRecorder::Command(const std::string& line) {
    if (!file_) return false;
    return FlushFrames() && Write(line + '\n');
}

bool ScriptRecorder::Close() {
    // When FlushFrames fails, Write has already closed the file, so it is not closed twice.
    if (file_ && FlushFrames()) {
        if (std::fclose(file_) != 0) error_ = Problem(errno);
        file_ = nullptr;
    }
    return error_.empty();
}

}  // namespace carpark::client
