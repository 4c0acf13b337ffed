#pragma once
// `carpark play`: the game in a window, for a person to play or a play script to drive.
#include <string>
#include <vector>

namespace carpark {

// Returns the process exit code: 0, 1 when no window or OpenGL 3.3, 2 for bad arguments.
int RunPlayCommand(const std::vector<std::string>& args, const std::string& prefsPath);

}  // namespace carpark
