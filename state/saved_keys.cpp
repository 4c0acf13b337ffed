/*
 * Builds the names of composed keys and converts sets, colours, switches and unlock marks to and
 * from stored ints and strings. The readers and writers at the end add just the store access, so a
 * format change belongs in the converters, and both directions must change together to keep saved
 * data readable.
 */
#include "state/saved_keys.h"

#include <algorithm>

#include "platform/store/settings_store.h"

namespace carpark {

std::string CarOwnedKey(int index) { return "Car" + std::to_string(index); }

std::string CarColorKey(std::string_view carId) { return "CarColor_" + std::string(carId); }

std::string ToggleStateKey(std::string_view tag) { return "ToggleState_" + std::string(tag); }

std::string CourseStarsKey(int course) { return "CourseStars" + std::to_string(course); }

std::string CourseBestTimeKey(int course) { return "CourseBestTime" + std::to_string(course); }

// Nothing is escaped: a member "a,b" would be split into "a" and "b" when read back.
std::string JoinStringSet(const std::vector<std::string>& members) {
    std::string text;
    for (size_t i = 0; i < members.size(); ++i) {
        if (i > 0) text += ',';
        text += members[i];
    }
    return text;
}

// Keeps the order of first appearance: "A,,B,A" gives A, then skips the empty piece, adds B and
// drops the repeated A.
std::vector<std::string> SplitStringSet(std::string_view text) {
    std::vector<std::string> members;
    while (!text.empty()) {
        size_t comma = text.find(',');
        std::string_view member = text.substr(0, comma);
        if (!member.empty() && std::find(members.begin(), members.end(), member) == members.end())
            members.emplace_back(member);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return members;
}

std::string EncodeColor(Color color) { return "#" + ColorToHexRGBA(color); }

bool DecodeColor(std::string_view text, Color& color) { return ParseHexColor(text, color); }

// The default is encoded as a switch value first, so an absent key and a stored one pass the same
// test. A stored 2 reads as off, whatever absentOn says.
bool ReadSwitch(const SettingsStore& store, const std::string& key, bool absentOn) {
    return IsSwitchOn(store.GetInt(key, SwitchValue(absentOn)));
}

void WriteSwitch(SettingsStore& store, const std::string& key, bool on) { store.SetInt(key, SwitchValue(on)); }

bool ReadUnlocked(const SettingsStore& store, const std::string& key) { return IsUnlocked(store.GetInt(key, 0)); }

std::vector<std::string> ReadStringSet(const SettingsStore& store, const std::string& key) {
    return SplitStringSet(store.GetString(key));
}

void WriteStringSet(SettingsStore& store, const std::string& key, const std::vector<std::string>& members) {
    store.SetString(key, JoinStringSet(members));
}

bool ReadColor(const SettingsStore& store, const std::string& key, Color& color) {
    if (!store.HasKey(key)) return false;
    return DecodeColor(store.GetString(key), color);
}

void WriteColor(SettingsStore& store, const std::string& key, Color color) { store.SetString(key, EncodeColor(color)); }

}  // namespace carpark
