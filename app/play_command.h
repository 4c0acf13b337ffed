#pragma once
// `carpark play`: the game in a window, for a person to play or a play script to drive.
#include <string>
#include <vector>

namespace carpark {

// Reads a play script's text from a path ("-": standard input); false with the reason.
using ScriptReader = bool (*)(const std::string& path, std::string* text, std::string* error);

// Returns the process exit code: 0, 1 when no window or OpenGL 3.3, 2 for bad arguments.
int RunPlayCommand(const std::vector<std::string>& args, const std::string& prefsPath, ScriptReader readScript);

}  // namespace carpark
