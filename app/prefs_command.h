#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace carpark {

// `carpark prefs [--prefs PATH] list [--json] | get KEY | set KEY int|float|string VALUE | delete KEY
// | clear` on the settings file at path (a leading "--prefs PATH" in args overrides it). Returns
// the exit code: 0 done, 1 failed (no such file, unreadable file, absent key, the file held by a
// running game, save failed), 2 usage or bad value. list and get only read: they never create or
// change anything. set creates a missing file; the file is never set aside or repaired.
int RunPrefsCommand(const std::vector<std::string>& args, const std::string& path, std::ostream& out,
                    std::ostream& err);

}  // namespace carpark
