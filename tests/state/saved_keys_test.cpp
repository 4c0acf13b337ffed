/*
 * Pins the key names and the text and number forms in which settings are saved. They are the
 * format of data already on a player's device, so a changed name or encoding would make earlier
 * values unreadable. The tests first check the pure helpers, then pass values through an in-memory
 * store to cover absent keys, wrong types and malformed text.
 */
#include "state/saved_keys.h"

#include <gtest/gtest.h>

#include "platform/store/settings_store.h"

namespace carpark {
namespace {

TEST(SavedKeysTest, KeyNamesAndComposedKeys) {
    // Constants are compared with literal text, so renaming a key by accident fails here. Composed
    // keys append the number or name as it is, without padding or escaping: 12 gives "Car12", and
    // an empty name leaves just the prefix.
    const std::pair<std::string, std::string> names[] = {
        {kCarID, "CarID"},
        {kFirstRun, "FirstRun"},
        {kLevelID, "LevelID"},
        {kTotalCollisions, "TotalCollisions"},
        {kTotalFailed, "TotalFailed"},
        {kTutorialSeen, "TutorialSeen"},
        {kGuestLoggedIn, "GuestLoggedIn"},
        {kBGMMusic, "BGM_Music"},
        {kParticlesEnabled, "ParticlesEnabled"},
        {kSSAO, "SSAO"},
        {kReflectionIntensity, "ReflectionIntensity"},
        {kUsedRedeemCodes, "UsedRedeemCodes"},
        {kDefaultMoneyKey, "TotalMoney"},
        {CarOwnedKey(0), "Car0"},
        {CarOwnedKey(3), "Car3"},
        {CarOwnedKey(12), "Car12"},
        {CarColorKey("Sedan 2"), "CarColor_Sedan 2"},
        {CarColorKey(""), "CarColor_"},
        {ToggleStateKey("YourTag"), "ToggleState_YourTag"},
    };
    for (const auto& [actual, expected] : names) EXPECT_EQ(actual, expected);
}

TEST(SavedKeysTest, SwitchesAndUnlockMarksAreExactValues) {
    // A switch is on at exactly 1, so the unlock mark 3 does not count as on.
    for (int v : {-1, 0, 2, 3, 100}) EXPECT_FALSE(IsSwitchOn(v)) << v;
    EXPECT_TRUE(IsSwitchOn(1));
    EXPECT_EQ(SwitchValue(true), 1);
    EXPECT_EQ(SwitchValue(false), 0);
    for (int v : {0, 1, 2, 4, -3}) EXPECT_FALSE(IsUnlocked(v)) << v;
    EXPECT_TRUE(IsUnlocked(kUnlocked));

    auto store = SettingsStore::OpenInMemory();
    EXPECT_TRUE(ReadSwitch(*store, kBGMMusic, true));  // absent: the reader's default
    EXPECT_FALSE(ReadSwitch(*store, kGuestLoggedIn, false));
    EXPECT_FALSE(ReadUnlocked(*store, kFirstRun));
    // A stored 2 is present but not on, so it reads as off even where the default is true.
    store->SetInt(kBGMMusic, 2);
    store->SetInt(kGuestLoggedIn, 2);
    EXPECT_FALSE(ReadSwitch(*store, kBGMMusic, true));
    EXPECT_FALSE(ReadSwitch(*store, kGuestLoggedIn, false));
    WriteSwitch(*store, kBGMMusic, true);
    EXPECT_EQ(store->GetInt(kBGMMusic), 1);
    store->SetFloat(kSSAO, 1.0f);  // wrong type: absent
    // Read with both defaults, since a single read could match by chance.
    EXPECT_TRUE(ReadSwitch(*store, kSSAO, true));
    EXPECT_FALSE(ReadSwitch(*store, kSSAO, false));
    store->SetInt(CarOwnedKey(2), kUnlocked);
    EXPECT_TRUE(ReadUnlocked(*store, CarOwnedKey(2)));
}

TEST(SavedKeysTest, StringSets) {
    using Set = std::vector<std::string>;
    EXPECT_EQ(SplitStringSet("WELCOME,BONUS50"), (Set{"WELCOME", "BONUS50"}));
    // Empty text means no members, not one empty member.
    EXPECT_EQ(SplitStringSet(""), Set{});
    EXPECT_EQ(SplitStringSet("ONE"), Set{"ONE"});
    EXPECT_EQ(SplitStringSet("A,,A,B,"), (Set{"A", "B"}));  // hand-edited text: no empty or repeated members
    EXPECT_EQ(JoinStringSet({"WELCOME", "BONUS50"}), "WELCOME,BONUS50");
    EXPECT_EQ(JoinStringSet({}), "");

    auto store = SettingsStore::OpenInMemory();
    EXPECT_EQ(ReadStringSet(*store, kUsedRedeemCodes), Set{});
    // Members keep the order given and are not sorted, so "B" stays ahead of "A".
    WriteStringSet(*store, kUsedRedeemCodes, {"B", "A"});
    EXPECT_EQ(store->GetString(kUsedRedeemCodes), "B,A");
    EXPECT_EQ(ReadStringSet(*store, kUsedRedeemCodes), (Set{"B", "A"}));
}

TEST(SavedKeysTest, ColoursAreHashAndEightUpperHexDigits) {
    EXPECT_EQ(EncodeColor(Color{1, 0, 0, 1}), "#FF0000FF");
    // 127.5 -> 128, 63.75 -> 64, 191.25 -> 191; out-of-range channels clamp.
    EXPECT_EQ(EncodeColor(Color{0.5f, 0.25f, 0.75f, 1.2f}), "#8040BFFF");
    // A channel of 1/255 becomes 1 and is written as "01": the leading zero keeps the text at
    // eight digits.
    EXPECT_EQ(EncodeColor(Color{-0.5f, 0.0f, 1.0f / 255, 0.0f}), "#00000100");

    // Starts with values no decoded channel can have, so a channel left unwritten would be
    // noticed. Hex 80 is 128 and hex 40 is 64, each divided by 255.
    Color c{9, 9, 9, 9};
    ASSERT_TRUE(DecodeColor("#FF800040", c));
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    EXPECT_FLOAT_EQ(c.g, 128 / 255.0f);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 64 / 255.0f);
    EXPECT_EQ(EncodeColor(c), "#FF800040");

    // A failed decode returns false and leaves the caller's colour alone, so a caller can put its
    // default there first.
    Color kept{0.1f, 0.2f, 0.3f, 0.4f};
    EXPECT_FALSE(DecodeColor("not a colour", kept));
    EXPECT_FLOAT_EQ(kept.r, 0.1f);

    auto store = SettingsStore::OpenInMemory();
    EXPECT_FALSE(ReadColor(*store, CarColorKey("A"), kept));
    WriteColor(*store, CarColorKey("A"), Color{1, 0, 0, 1});
    EXPECT_EQ(store->GetString("CarColor_A"), "#FF0000FF");
    ASSERT_TRUE(ReadColor(*store, CarColorKey("A"), kept));
    EXPECT_FLOAT_EQ(kept.r, 1.0f);
    EXPECT_FLOAT_EQ(kept.g, 0.0f);
    // The length and the leading hash are right; only the G, which is no hex digit, makes it fail.
    store->SetString(CarColorKey("B"), "#GG0000FF");
    EXPECT_FALSE(ReadColor(*store, CarColorKey("B"), kept));
}

}  // namespace
}  // namespace carpark
