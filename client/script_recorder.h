#pragma once
// Writes a session's input as a play script with frame-exact timing: "frames N" between the
// commands, so that `carpark run --script FILE` replays it headless at the same frame rate. Each
// command reaches the file at once, so a session that ends badly keeps what it recorded.
#include <cstdio>
#include <string>

namespace carpark::client {

class ScriptRecorder {
public:
    ScriptRecorder() = default;
    ScriptRecorder(const ScriptRecorder&) = delete;
    ScriptRecorder& operator=(const ScriptRecorder&) = delete;
    ~ScriptRecorder() { Close(); }

    // Creates the file and writes `header` into it as comment lines. False, with the reason in
    // *error, when that cannot be written (a missing folder, a full disk).
    bool Open(const std::string& path, const std::string& header, std::string* error);
    bool isOpen() const { return file_ != nullptr; }
    // A command given before the next frame. False once the file could not take it: the recording
    // stops there and error() says why.
    bool Command(const std::string& line);
    // A frame ran.
    void Frame() { ++frames_; }
    // Writes the frames run since the last command, so the replay ends where the session did.
    // False when that, or anything before it, could not be written.
    bool Close();
    const std::string& error() const { return error_; }

private:
    std::string Problem(int err) const;
    bool Write(const std::string& text);
    bool FlushFrames();

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string error_;
    long long frames_ = 0;
};

}  // namespace carpark::client
