#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"

namespace carpark {

class SettingsStore;

// The names and encodings of every saved key, so that writers and readers agree.

inline constexpr char kCarID[] = "CarID";        // int: car on show and driven
inline constexpr char kFirstRun[] = "FirstRun";  // int, unlock mark
inline constexpr char kLevelID[] = "LevelID";    // int: course to activate
inline constexpr char kTotalCollisions[] = "TotalCollisions";
inline constexpr char kTotalFailed[] = "TotalFailed";
inline constexpr char kTutorialSeen[] = "TutorialSeen";                // int: exactly 1 = seen
inline constexpr char kGuestLoggedIn[] = "GuestLoggedIn";              // int: exactly 1 = used before
inline constexpr char kBGMMusic[] = "BGM_Music";                       // int, switch, absent on
inline constexpr char kParticlesEnabled[] = "ParticlesEnabled";        // int, switch, absent on
inline constexpr char kSSAO[] = "SSAO";                                // int, switch, absent on
inline constexpr char kReflectionIntensity[] = "ReflectionIntensity";  // float
inline constexpr char kUsedRedeemCodes[] = "UsedRedeemCodes";          // string set
inline constexpr char kDefaultMoneyKey[] = "TotalMoney";               // default of T_Money.totalMoneyKey

inline constexpr float kReflectionIntensityAbsent = 0.3f;

// Composed keys: prefix + the variable part, nothing between.
std::string CarOwnedKey(int index);                // "Car3"
std::string CarColorKey(std::string_view carId);   // "CarColor_" + id
std::string ToggleStateKey(std::string_view tag);  // "ToggleState_" + tag
std::string CourseStarsKey(int course);            // "CourseStars0": int, best stars of a beaten course
std::string CourseBestTimeKey(int course);         // "CourseBestTime0": float, best seconds

// Switch: exactly 1 is on; writers store 1 or 0.
constexpr bool IsSwitchOn(int value) { return value == 1; }
constexpr int SwitchValue(bool on) { return on ? 1 : 0; }

// Unlock mark: exactly 3 is unlocked or done.
inline constexpr int kUnlocked = 3;
constexpr bool IsUnlocked(int value) { return value == kUnlocked; }

// String set: members joined with "," in order. Members must not contain ",". Splitting drops
// empty members and repeats, so "" (or an absent key) is the empty set.
std::string JoinStringSet(const std::vector<std::string>& members);
std::vector<std::string> SplitStringSet(std::string_view text);

// Colour: "#RRGGBBAA", channels × 255 rounded half to even and clamped.
std::string EncodeColor(Color color);
bool DecodeColor(std::string_view text, Color& color);  // false leaves color unchanged

// Typed readers and writers over the store.
bool ReadSwitch(const SettingsStore& store, const std::string& key, bool absentOn);
void WriteSwitch(SettingsStore& store, const std::string& key, bool on);
bool ReadUnlocked(const SettingsStore& store, const std::string& key);
std::vector<std::string> ReadStringSet(const SettingsStore& store, const std::string& key);
void WriteStringSet(SettingsStore& store, const std::string& key, const std::vector<std::string>& members);
bool ReadColor(const SettingsStore& store, const std::string& key, Color& color);  // absent or bad: false
void WriteColor(SettingsStore& store, const std::string& key, Color color);

}  // namespace carpark
