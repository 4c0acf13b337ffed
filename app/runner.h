#pragma once
// The headless runner: runs the game at a fixed frame rate, driven by an optional play script,
// and prints one line per log line and scene activation.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/play_script.h"

namespace carpark {

class Engine;

struct RunOptions {
    static constexpr int kMinFps = 3;  // a frame lasts at most a third of a second (Time::kMaxDelta)
    static constexpr int kMaxFps = 1000;
    static constexpr double kMaxSeconds = 1'000'000;  // more than eleven days is a mistake, not a run

    std::string scene = "Boot";
    std::optional<double> seconds;  // default 10 without a script; a cap with one
    int fps = 60;
    std::string script;  // path, or "-" for standard input
    std::optional<uint32_t> seed;
    // The window the interface is laid out in, as `play` would open it.
    static constexpr int kMinWindow = 64;
    static constexpr int kMaxWindow = 16384;
    int width = 1280, height = 720;
};

// Runs the game in `engine` (scenes already registered). Returns the process exit code.
int RunHeadless(Engine& engine, const RunOptions& options, const std::vector<ScriptCommand>& script, std::ostream& out);

}  // namespace carpark
