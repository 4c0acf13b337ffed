#pragma once
// The window client: runs an engine frame by frame in real time in an SDL window, fed by the
// player's mouse and keyboard, drawn with OpenGL and heard through SDL audio.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/frame_timings.h"
#include "client/window.h"

namespace carpark {
class Engine;
class PointerInput;
}

namespace carpark::client {

class AudioOutput;
class SceneRenderer;
class UiRenderer;
class SdlInput;
class ScriptRecorder;

struct ClientOptions {
    WindowOptions window;
    std::string screenshot;  // a PNG written once `at` seconds of game time have passed; then the session ends
    double at = 0;
    std::string record;               // the session's input as a play script...
    std::string recordHeader;         // ...under these comment lines
    std::optional<float> fixedDelta;  // every frame this long (recording, tests); real time otherwise
    bool audio = true;
    double bench = 0;  // seconds of wall time to play as fast as it goes, timing each frame; then the session ends
};

class Client {
public:
    // None, with the reason in *error, when the window, OpenGL 3.3 or the record file fail.
    static std::unique_ptr<Client> Open(Engine& engine, const ClientOptions& options, std::string* error);
    ~Client();

    // Runs before each frame's input is handed over (the play script's commands, for instance).
    std::function<void()> beforeFrame;

    // One frame: events, input, the engine's frame, sound and drawing. False once the session is
    // over: the window closed, the game quit, or the screenshot was written (or failed: see error()).
    bool Frame();
    // Frames until the session is over, then ends the recording; the process exit code: 1 when
    // the screenshot or the recording failed.
    int Run();
    // The session waits (a page asks the player to turn the phone): the time until the next
    // Frame() is no frame's, so the game stands still meanwhile.
    void Wait();
    // Writes the frames since the last recorded input; a recording that failed, now or before,
    // is an error line in the log. Run() does this; so does the destructor, if nothing did.
    void EndRecording();

    const std::string& error() const { return error_; }
    // The bench's line (see FrameTimings::Line) once a bench session is over; empty before.
    std::string BenchLine() const;
    const std::vector<std::string>& notices() const { return notices_; }  // info lines for the log
    Window& window() { return *window_; }
    // The mouse on the interface, which a play script's pointer commands work as well.
    PointerInput& pointer();
    // Draws the present state again and reads it back: RGBA rows from the top.
    std::vector<uint8_t> Capture();

private:
    Client(Engine& engine, const ClientOptions& options);
    void Draw();
    void Record(const std::string& line);
    void RecordingFailed();

    Engine& engine_;
    ClientOptions options_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<AudioOutput> audio_;
    std::unique_ptr<SdlInput> input_;
    std::unique_ptr<ScriptRecorder> recorder_;
    std::vector<std::string> notices_;
    std::string error_;
    unsigned long long lastCounter_ = 0;
    FrameTimings timings_;
    double benchStart_ = -1, benchElapsed_ = 0;  // wall seconds
    bool over_ = false;
    bool recordingFailed_ = false;
};

}  // namespace carpark::client
