#include "client/script_recorder.h"

#include <cerrno>
#include <cstring>
#include <sstream>

namespace carpark::client {

bool ScriptRecorder::Open(const std::string& path, const std::string& header, std::string* error) {
    file_.open(path, std::ios::binary | std::ios::trunc);
    if (!file_) {
        *error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    std::istringstream lines(header);
    for (std::string line; std::getline(lines, line);) file_ << "# " << line << '\n';
    file_.flush();
    return true;
}

void ScriptRecorder::FlushFrames() {
    if (frames_ > 0) file_ << "frames " << frames_ << '\n';
    frames_ = 0;
}

void ScriptRecorder::Command(const std::string& line) {
    if (!file_.is_open()) return;
    FlushFrames();
    file_ << line << '\n';
    file_.flush();  // a session that ends badly keeps what it recorded
}

void ScriptRecorder::Close() {
    if (!file_.is_open()) return;
    FlushFrames();
    file_.close();
}

}  // namespace carpark::client
