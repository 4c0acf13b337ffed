#pragma once
// The headless runner: runs the game at a fixed frame rate, driven by an optional play script,
// and prints one line per log line and scene activation.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace carpark {

class Engine;

struct RunOptions {
    std::string scene = "Boot";
    std::optional<double> seconds;  // default 10 without a script; a cap with one
    int fps = 60;
    std::string script;             // path, or "-" for standard input
    std::optional<uint32_t> seed;
};

// One command of a play script, already checked.
struct ScriptCommand {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;
};

// Parses a play script; on the first bad line returns false with "line N: ..." in *error.
bool ParseScript(const std::string& text, std::vector<ScriptCommand>* commands, std::string* error);

// Runs the game in `engine` (scenes already registered). Returns the process exit code.
int RunHeadless(Engine& engine, const RunOptions& options, const std::vector<ScriptCommand>& script,
                std::ostream& out);

}  // namespace carpark
