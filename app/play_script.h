#pragma once
// Play scripts: text read once into commands whose arguments are already typed values, and a
// player that runs them against an engine. The player never runs a frame itself: the driver (the
// headless runner, the window client) owns the frame loop and asks before each frame what is due.
#include <deque>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vector.h"

namespace carpark {

class Engine;
class PointerInput;
class ScriptPlayer;

// One command of a play script, with its arguments read.
struct ScriptCommand {
    int line = 0;
    bool input = false;                      // gives input, which lands in the next frame
    std::function<void(ScriptPlayer&)> run;  // does what the command says, or starts its wait
    bool setup = false;                      // describes the device (`network`)
};

// Reads a whole script: one command a line, '#' outside double quotes starts a comment; LF, CRLF
// or CR line ends; a leading UTF-8 byte-order mark is skipped. A word in double quotes (QuoteText's
// form) may hold blanks. On the first bad line returns false with
// "line N: ..." in *error (one line, echoed text cut short).
bool ParseScript(std::string_view text, std::vector<ScriptCommand>* commands, std::string* error);

// Reads the script at `path` ("-": standard input), at most 16 MiB of it, and parses it. On failure
// returns false with "cannot read script PATH: why" or "PATH: line N: ..." in *error.
bool LoadScript(const std::string& path, std::vector<ScriptCommand>* commands, std::string* error);

// Text from outside as it is echoed in a message: bytes that are not text escaped (\x1B), cut to
// a readable width.
std::string EchoText(std::string_view text);

// Runs a script's commands in order against an engine. Before every frame the driver calls
// RunDue(), which runs commands until one waits (`wait`, `frames`) or the script ends. The
// script and the stream must outlive the player.
class ScriptPlayer {
public:
    ScriptPlayer(Engine& engine, const std::vector<ScriptCommand>& script, std::ostream& out);
    ~ScriptPlayer();

    // Before the first frame: the commands at the script's head that describe the device, so the
    // game meets that device from its start (a menu that starts offline).
    void RunSetup();
    void RunDue();
    // Every command ran, no wait is running, and the input given has landed in a frame.
    bool Finished() const;

    // For the commands.
    Engine& engine() { return engine_; }
    std::ostream& out() { return out_; }
    void WaitSeconds(double seconds);  // of unscaled time
    void WaitFrames(long long count);
    std::string Now() const;             // the time stamp of this moment
    void Warn(const std::string& what);  // "T runner WHAT"

    // The window the interface is laid out in: the dump's rectangles, where clicks and drags
    // land, the screen of the script's fingers. 1280x720 unless the driver says otherwise.
    void SetWindow(Vector2 window);
    Vector2 window() const { return window_; }
    // The pointer the script's pointer commands work: by default the player's own, which it hands
    // to the game as touch 0 before each frame; a window gives its mouse's, and feeds it itself.
    void UsePointer(PointerInput& pointer) { pointer_ = &pointer; }
    PointerInput& pointer() { return *pointer_; }
    // A command that lasts several frames: the first step runs now and each further one before a
    // following frame; the commands after it wait until the last step has run.
    void Spread(std::vector<std::function<void(ScriptPlayer&)>> steps);

private:
    bool Waiting() const;
    void FeedOwnPointer();

    Engine& engine_;
    const std::vector<ScriptCommand>& script_;
    std::ostream& out_;
    size_t next_ = 0;
    double waitUntil_ = 0;
    long long waitUntilFrame_ = 0;
    long long inputFrame_ = -1;  // the frame count when input was last given
    Vector2 window_{1280, 720};
    std::unique_ptr<PointerInput> ownPointer_;
    PointerInput* pointer_;
    bool pointerUsed_ = false;                              // the own pointer has been given to the game
    std::deque<std::function<void(ScriptPlayer&)>> steps_;  // of a command that lasts several frames
};

// The time stamp of every output line: seconds with three decimals.
std::string TimeStamp(double seconds);

}  // namespace carpark
