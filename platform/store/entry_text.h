#pragma once
// The text forms of saved entries, shared by every tool that shows them.
#include <string>
#include <vector>

#include "platform/store/settings_store.h"

namespace carpark {

// One entry as one line: the key quoted, the type, the value (a string value quoted), as in
// "Note" string "two\nlines". Quoting keeps spaces, line breaks and quotes in keys and strings
// from making two entries look alike.
std::string FormatEntry(const SettingsStore::Entry& entry);

// The value alone, as it is (a string unquoted).
std::string ValueText(const SettingsStore::Entry& entry);

// Every entry as one JSON object: {"KEY": {"type": "int", "value": 5}, ...}, one entry a line. A
// float that is not finite has no JSON number and is written as the string "NaN", "Infinity" or
// "-Infinity".
std::string EntriesJson(const std::vector<SettingsStore::Entry>& entries);

}  // namespace carpark
