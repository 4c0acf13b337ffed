#pragma once
// Writes a session's input as a play script with frame-exact timing: "frames N" between the
// commands, so that `carpark run --script FILE` replays it headless at the same frame rate.
#include <fstream>
#include <string>

namespace carpark::client {

class ScriptRecorder {
public:
    // False, with the reason in *error, when the file cannot be written. `header` goes first, as
    // comment lines.
    bool Open(const std::string& path, const std::string& header, std::string* error);
    bool isOpen() const { return file_.is_open(); }
    // A command given before the next frame.
    void Command(const std::string& line);
    // A frame ran.
    void Frame() { ++frames_; }
    // Writes the frames run since the last command, so the replay ends where the session did.
    void Close();

private:
    void FlushFrames();
    std::ofstream file_;
    long long frames_ = 0;
};

}  // namespace carpark::client
