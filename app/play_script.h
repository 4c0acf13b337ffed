#pragma once
// Play scripts: text read once into commands whose arguments are already typed values, and a
// player that runs them against an engine. The player never runs a frame itself: the driver (the
// headless runner, the window client) owns the frame loop and asks before each frame what is due.
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace carpark {

class Engine;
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
    std::string Now() const;            // the time stamp of this moment
    void Warn(const std::string& what);  // "T runner WHAT"

private:
    bool Waiting() const;

    Engine& engine_;
    const std::vector<ScriptCommand>& script_;
    std::ostream& out_;
    size_t next_ = 0;
    double waitUntil_ = 0;
    long long waitUntilFrame_ = 0;
    long long inputFrame_ = -1;  // the frame count when input was last given
};

// The time stamp of every output line: seconds with three decimals.
std::string TimeStamp(double seconds);

}  // namespace carpark
