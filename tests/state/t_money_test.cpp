/*
 * Checks the player's wallet: its balance in memory, the label, the stored copy and the rewarded
 * ads that pay into it. The balance is read from the store at start, and SetMoney and ChangeMoney
 * then update memory, label and store together. The hotkeys touch the store alone, so the two
 * copies can differ until the next change writes the one in memory back. Ads answer on simulated
 * time, so the tests run the engine past the load delay or the ad's length to reach each callback.
 */
#include "state/t_money.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/store/settings_store.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

struct WalletTest : ::testing::Test {
    Engine engine;
    Advertising& ads = engine.System<Advertising>();
    SettingsStore& prefs = engine.prefs();
    T_Money* wallet = nullptr;
    TextLabel* label = nullptr;
    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> buy = MakeAudioClip("buy", 1);
    std::shared_ptr<AudioClip> error = MakeAudioClip("error", 1);

    WalletTest() {
        engine.scenes().Register("S", [this](SceneBuilder& s) {
            label = &s.Object("MoneyText").Add<TextLabel>();
            auto& o = s.Object("Wallet");
            source = &o.Add<AudioSource>();
            wallet = &o.Add<T_Money>();
            wallet->totalMoneyText = label;
            wallet->buyClip = buy;
            wallet->errorClip = error;
        });
        engine.scenes().Register("Other", [](SceneBuilder&) {});
    }

    // The balance is stored before the scene loads because the wallet reads it as it starts.
    void Start(int stored) {
        prefs.SetInt("TotalMoney", stored);
        engine.LoadScene("S");
        engine.Frame(kDt);
    }
    // The odd default keeps a missing key from passing for a balance of 0.
    int Stored() const { return prefs.GetInt("TotalMoney", -12345); }
    std::vector<std::string> Played() const {
        std::vector<std::string> names;
        for (auto& s : source->oneShots()) names.push_back(s.clip->name);
        return names;
    }
    // All the keys are pressed before the single frame, so the wallet sees them together.
    void Press(std::initializer_list<Key> keys) {
        for (Key k : keys) engine.input.PressKey(k);
        engine.Frame(kDt);
    }
};

// Amounts up to 50, negative ones included, are printed without grouping, which is why -2000 has
// no comma while 2000 has one. From 51 on the grouped form is used, though it looks no different
// below 1,000.
TEST(WalletFormat, PlainUpToFiftyThenGroupedWithTheSuffix) {
    const std::pair<int, const char*> cases[] = {
        {50, "50 $"},
        {51, "51 $"},
        {0, "0 $"},
        {-7, "-7 $"},
        {-2000, "-2000 $"},
        {2000, "2,000 $"},
        {1234567, "1,234,567 $"},
        {kMax, "2,147,483,647 $"},
    };
    for (auto [money, text] : cases) EXPECT_EQ(T_Money::FormatBalance(money), text) << money;
}

TEST_F(WalletTest, StartsFromTheStoredBalance) {
    Start(2000);
    EXPECT_EQ(wallet->GetMoney(), 2000);
    EXPECT_EQ(label->text, "2,000 $");
}

// SetMoney adds its argument, just as ChangeMoney does: 1000 - 300 = 700, then 700 - 300 = 400.
TEST_F(WalletTest, SetMoneyAndChangeMoneyBothAdd) {
    Start(1000);
    wallet->SetMoney(-300);
    EXPECT_EQ(wallet->GetMoney(), 700);
    EXPECT_EQ(label->text, "700 $");
    EXPECT_EQ(Stored(), 700);
    wallet->ChangeMoney(-300);
    EXPECT_EQ(wallet->GetMoney(), 400);
    EXPECT_EQ(label->text, "400 $");
    EXPECT_EQ(Stored(), 400);
    wallet->ChangeMoney(-450);  // the wallet never refuses: spenders check first
    EXPECT_EQ(label->text, "-50 $");
    EXPECT_EQ(Stored(), -50);
}

TEST_F(WalletTest, BalanceStopsAtTheInt32RangeInsteadOfWrapping) {
    Start(kMax - 10);
    wallet->SetMoney(100);
    EXPECT_EQ(wallet->GetMoney(), kMax);
    EXPECT_EQ(Stored(), kMax);
    // The largest int plus the smallest is -1, which fits and is kept exact. Adding the smallest
    // again would fall below the range, so the balance stops there.
    wallet->SetMoney(kMin);
    EXPECT_EQ(wallet->GetMoney(), -1);
    wallet->ChangeMoney(kMin);
    EXPECT_EQ(wallet->GetMoney(), kMin);
    EXPECT_EQ(Stored(), kMin);

    // The hotkey adds to the stored value by itself, so its own sum needs the same limit.
    prefs.SetInt("TotalMoney", kMax - 5);
    Press({Key::E});
    EXPECT_EQ(Stored(), kMax);
}

TEST_F(WalletTest, HotkeyEAddsToTheStoreOnly) {
    Start(500);
    Press({Key::E});
    EXPECT_EQ(Stored(), 1000500);
    EXPECT_EQ(wallet->GetMoney(), 500);
    EXPECT_EQ(label->text, "500 $");
    // 500 + 100 = 600 replaces the stored 1000500, so the million is lost.
    wallet->SetMoney(100);  // the in-memory balance writes over the hotkey's
    EXPECT_EQ(Stored(), 600);
}

TEST_F(WalletTest, HotkeyHForgetsEverythingAndWithEInOneFrameLeavesTheMillion) {
    Start(500);
    prefs.SetInt("Car3", 3);
    Press({Key::H});
    EXPECT_FALSE(prefs.HasKey("TotalMoney"));
    EXPECT_FALSE(prefs.HasKey("Car3"));
    EXPECT_EQ(label->text, "500 $");

    prefs.SetInt("Car3", 3);
    prefs.SetInt("TotalMoney", 77);
    // H has to act before E. The store is emptied, and E then adds a million to a missing balance,
    // leaving one key. Without the clearing, the result would be 1000077.
    Press({Key::H, Key::E});
    EXPECT_EQ(prefs.All().size(), 1u);
    EXPECT_EQ(Stored(), 1000000);
    EXPECT_EQ(wallet->GetMoney(), 500);
}

TEST_F(WalletTest, PlayAudioPicksTheBuyClipForZeroOnly) {
    Start(0);
    wallet->PlayAudio(0);
    wallet->PlayAudio(1);
    wallet->PlayAudio(2);
    EXPECT_EQ(Played(), (std::vector<std::string>{"buy", "error", "error"}));
}

TEST_F(WalletTest, RewardPaysExactly2000WhateverTheReportedAmountAndLoadsAgain) {
    // The ad reports 10 and the log repeats it, but the wallet pays its own fixed 2000.
    ads.rewardAmount = 10;
    Start(100);
    wallet->ShowRewardedAd();  // before the first load has answered
    EXPECT_EQ(engine.log.Count("Rewarded ad not ready."), 1);
    EXPECT_EQ(Played(), std::vector<std::string>{"error"});

    engine.RunSeconds(ads.loadDelay, kDt);
    EXPECT_EQ(engine.log.Count(LogLevel::Info, "Rewarded ad loaded."), 1);
    // The refused attempt did not ask for another ad; the one load is that from the start.
    EXPECT_EQ(ads.loadsRequested(), 1);
    wallet->ShowRewardedAd();
    // Stops just short of the ad's end to show that nothing is paid early; the next 0.2 seconds
    // cross it.
    engine.RunSeconds(ads.adLength - 0.1, kDt);
    EXPECT_EQ(wallet->GetMoney(), 100);
    engine.RunSeconds(0.2, kDt);
    EXPECT_EQ(engine.log.Count(LogLevel::Info, "User watched rewarded ad: Reward 10"), 1);
    EXPECT_EQ(wallet->GetMoney(), 2100);
    EXPECT_EQ(label->text, "2,100 $");
    EXPECT_EQ(Stored(), 2100);
    EXPECT_EQ(Played(), (std::vector<std::string>{"error", "buy"}));
    // The second load is asked for once the ad has paid, without a call from the test.
    EXPECT_EQ(ads.loadsRequested(), 2);
    engine.RunSeconds(ads.loadDelay + 0.1, kDt);
    EXPECT_EQ(engine.log.Count("Rewarded ad loaded."), 2);

    // The spent ad is gone; the new one shows and pays again.
    wallet->ShowRewardedAd();
    engine.RunSeconds(ads.adLength + 0.1, kDt);
    EXPECT_EQ(wallet->GetMoney(), 4100);
}

TEST_F(WalletTest, FailedLoadIsLoggedWithItsTextAndNotRetried) {
    // Set before Start(), because the wallet asks for its first ad as it starts.
    ads.FailNextLoad("No fill.");
    Start(0);
    engine.RunSeconds(2, kDt);
    EXPECT_EQ(engine.log.Count(LogLevel::Info, "Rewarded ad failed to load: No fill."), 1);
    EXPECT_EQ(ads.loadsRequested(), 1);
    wallet->ShowRewardedAd();
    EXPECT_EQ(engine.log.Count("Rewarded ad not ready."), 1);
}

TEST_F(WalletTest, LoadedButUnshowableAdIsRefused) {
    // The load succeeds and is logged as such, so the refusal below comes from the ad's own state
    // and not from a missing ad.
    ads.NextLoadNotShowable();
    Start(0);
    engine.RunSeconds(1, kDt);
    EXPECT_EQ(engine.log.Count("Rewarded ad loaded."), 1);
    wallet->ShowRewardedAd();
    EXPECT_EQ(engine.log.Count("Rewarded ad not ready."), 1);
    EXPECT_EQ(Played(), std::vector<std::string>{"error"});
    EXPECT_FALSE(ads.showing());
}

TEST_F(WalletTest, AnswersAfterTheWalletsSceneHasGoneAreDropped) {
    Start(0);
    engine.RunSeconds(1, kDt);
    wallet->ShowRewardedAd();
    // The wallet goes while its ad is running, so its pointer must not be used from here on; only
    // the log and the store are checked. Time then runs past the ad's end, and the stored 0 shows
    // that no reward was paid.
    engine.LoadScene("Other");
    engine.RunSeconds(ads.adLength + 1, kDt);
    EXPECT_EQ(engine.log.Count("User watched rewarded ad: Reward 10"), 0);
    EXPECT_EQ(Stored(), 0);
}

}  // namespace
}  // namespace carpark
