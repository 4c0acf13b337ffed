#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace carpark {

// `carpark prefs [--prefs PATH] list | get KEY | set KEY int|float|string VALUE | delete KEY | clear`
// on the settings file at path (a leading "--prefs PATH" in args overrides it). Returns the exit
// code: 0 done, 1 failed (unreadable file, absent key, save failed), 2 usage or bad value. The
// file is never set aside or repaired; a missing file reads as empty and is only created by set.
int RunPrefsCommand(const std::vector<std::string>& args, const std::string& path, std::ostream& out,
                    std::ostream& err);

}  // namespace carpark
