// How a chase ends: busted by a police car beside a car that stands, or escaped with no police
// car near, each held for its time without a break; the fine and the reward through the wallet,
// saved at once; the flag cleared as the hotkey clears it; a notice for three seconds.
#include "police/chase_ending.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text_label.h"
#include "police/player_wanted_alert.h"
#include "police/player_wanted_toggle.h"
#include "state/t_money.h"
#include "tests/platform/store/store_test_dir.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

constexpr int kBustedFrames = 180;   // 3 s after the first frame the condition holds
constexpr int kEscapeFrames = 1200;  // 20 s
constexpr char kSafe[] = "✅ Player is now SAFE! Police and Helicopter stand down.";

// The player's car at the origin, police cars where a case puts them, a wallet on a store file.
struct Chase {
    Engine engine;
    std::unique_ptr<SettingsStore> store;
    std::string path;

    Chase(std::string file, int money, std::vector<Vector3> police) : path(std::move(file)) {
        PlayerWantedAlert::isPlayerWanted = false;
        std::string error;
        store = SettingsStore::OpenStrict(path, SettingsStore::Access::Write, &error);
        EXPECT_NE(store, nullptr) << error;
        store->SetInt("TotalMoney", money);
        store->Save();
        engine.SetPrefs(store.get());
        engine.scenes().Register("Chase", [police](SceneBuilder& s) {
            auto& car = s.Object("Car").Tagged("Player");
            car.Add<Rigidbody>().useGravity = false;
            int n = 0;
            for (Vector3 at : police) s.Object("Police" + std::to_string(++n)).Tagged("Police").At(at);
            auto& wallet = s.Object("Wallet").Add<T_Money>();
            auto& busted = s.Object("BustedPanel").Inactive();
            auto& bustedText = s.Object("Text", busted).Add<TextLabel>();
            auto& escaped = s.Object("EscapedPanel").Inactive();
            auto& escapedText = s.Object("Text", escaped).Add<TextLabel>();
            auto& ending = s.Object("Chase").Add<ChaseEnding>();
            ending.wallet = wallet;
            ending.bustedPanel = busted;
            ending.bustedText = bustedText;
            ending.escapedPanel = escaped;
            ending.escapedText = escapedText;
        });
        engine.LoadScene("Chase");
        engine.Frame(kDt);
    }
    ~Chase() { PlayerWantedAlert::isPlayerWanted = false; }

    void Wanted() { PlayerWantedToggle::SetWanted(engine, true); }
    // Frames with the player's car held at the origin, moving at `kmh` (as a script's place
    // holds it, or a car rolling on the spot).
    void Frames(int n, float kmh = 0) {
        SceneObject& car = *engine.FindWithTag("Player");
        for (int i = 0; i < n; ++i) {
            car.transform().SetPosition({});
            car.Get<Rigidbody>()->SetVelocity({kmh / 3.6f, 0, 0});
            engine.Frame(kDt);
        }
    }
    void MovePolice(int n, Vector3 to) { engine.Find("Police" + std::to_string(n))->transform().SetPosition(to); }
    int Lines(const std::string& prefix) const {
        int count = 0;
        for (const LogLine& l : engine.log.Lines()) count += l.message.rfind(prefix, 0) == 0;
        return count;
    }
    SceneObject& Panel(const char* name) const { return *engine.Find(name, true); }
    std::string PanelText(const char* name) const {
        return Panel(name).transform().Find("Text")->object().Get<TextLabel>()->text;
    }
    int Money() const { return engine.FindFirst<T_Money>()->GetMoney(); }
    int SavedMoney() const {
        std::string error;
        auto copy = SettingsStore::OpenStrict(path, SettingsStore::Access::Read, &error);
        EXPECT_NE(copy, nullptr) << error;
        return copy ? copy->GetInt("TotalMoney", -1) : -1;
    }
};

using ChaseEndingTest = SettingsStoreFileTest;

TEST_F(ChaseEndingTest, BustedNeedsAPoliceCarWithinEightMetresOfACarUnderFiveKmhForThreeSeconds) {
    struct Case {
        const char* name;
        Vector3 police;
        float kmh;
        bool busted;
    };
    const Case cases[] = {
        {"standing, 7.9 m", {7.9f, 0, 0}, 0, true},     {"standing, 8 m exactly", {0, 0, -8}, 0, true},
        {"standing, 8.1 m", {8.1f, 0, 0}, 0, false},    {"6 m off and 6 m up: 8.5 m", {0, 6, 6}, 0, false},
        {"rolling at 4.9 km/h", {5, 0, 0}, 4.9f, true}, {"driving at 5.1 km/h", {5, 0, 0}, 5.1f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chase chase(path, 2000, {{40, 0, 40}, c.police});
        chase.Wanted();
        chase.Frames(kBustedFrames, c.kmh);
        EXPECT_EQ(chase.Lines("Busted"), 0);
        EXPECT_TRUE(PlayerWantedAlert::isPlayerWanted);
        chase.Frames(1, c.kmh);
        EXPECT_EQ(chase.Lines("Busted"), c.busted ? 1 : 0);
        EXPECT_EQ(PlayerWantedAlert::isPlayerWanted, !c.busted);
    }
}

TEST_F(ChaseEndingTest, TheThreeSecondsStartAgainAfterABreakAndStandStillWhilePausedOrNotWanted) {
    Chase chase(path, 2000, {{5, 0, 0}});
    chase.Wanted();
    chase.Frames(kBustedFrames - 10);
    chase.Frames(1, 20);  // a moment of driving
    chase.Frames(kBustedFrames - 10);
    chase.MovePolice(1, {30, 0, 0});  // the police car drops back a moment
    chase.Frames(1);
    chase.MovePolice(1, {5, 0, 0});
    chase.Frames(kBustedFrames);
    EXPECT_EQ(chase.Lines("Busted"), 0);

    chase.engine.time.timeScale = 0;  // paused: the clock stands
    chase.Frames(600);
    EXPECT_EQ(chase.Lines("Busted"), 0);
    chase.engine.time.timeScale = 1;
    chase.Frames(1);
    EXPECT_EQ(chase.Lines("Busted"), 1);

    // Cleared by hand half-way through: a new chase counts from the start.
    chase.Wanted();
    chase.Frames(100);
    PlayerWantedToggle::SetWanted(chase.engine, false);
    chase.Frames(10);
    chase.Wanted();
    chase.Frames(kBustedFrames);
    EXPECT_EQ(chase.Lines("Busted"), 1);
    chase.Frames(1);
    EXPECT_EQ(chase.Lines("Busted"), 2);
}

TEST_F(ChaseEndingTest, BustedEndsTheChaseAsTheHotkeyDoesAndTakesTheFineDownToNothingAndSavesIt) {
    struct Case {
        int money, after;
        const char *line, *notice;
    };
    const Case cases[] = {
        {2000, 1500, "Busted: fine 500 $", "Busted! -500 $"},
        {500, 0, "Busted: fine 500 $", "Busted! -500 $"},
        {200, 0, "Busted: fine 200 $", "Busted! -200 $"},  // never below 0 $: what there is
        {0, 0, "Busted: fine 0 $", "Busted! -0 $"},
        {-30, -30, "Busted: fine 0 $", "Busted! -0 $"},  // a debt is not deepened
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        Chase chase(path, c.money, {{3, 0, 3}});
        chase.Wanted();
        chase.Frames(kBustedFrames + 1);
        EXPECT_FALSE(PlayerWantedAlert::isPlayerWanted);
        ASSERT_EQ(chase.Lines("Busted"), 1);
        const auto& lines = chase.engine.log.Lines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2].message, kSafe);  // the hotkey's line, then the fine's
        EXPECT_EQ(lines.back().message, c.line);
        EXPECT_EQ(lines.back().level, LogLevel::Info);
        EXPECT_EQ(chase.Money(), c.after);
        EXPECT_EQ(chase.SavedMoney(), c.after);  // durable at once, not at the scene's end
        EXPECT_TRUE(chase.Panel("BustedPanel").activeSelf());
        EXPECT_EQ(chase.PanelText("BustedPanel"), c.notice);
        EXPECT_FALSE(chase.Panel("EscapedPanel").activeSelf());
        // The police car still stands there: nothing more until the player is wanted again.
        chase.Frames(kBustedFrames - 1);
        EXPECT_TRUE(chase.Panel("BustedPanel").activeSelf());
        chase.Frames(1);
        EXPECT_FALSE(chase.Panel("BustedPanel").activeSelf());  // shown for 3 s
        EXPECT_EQ(chase.Lines("Busted"), 1);
        EXPECT_EQ(chase.engine.log.Count(kSafe), 1);
    }
}

TEST_F(ChaseEndingTest, EscapedNeedsNoPoliceCarWithinSixtyMetresForTwentySecondsAndPaysTheReward) {
    struct Case {
        const char* name;
        Vector3 nearest;
        bool escaped;
    };
    const Case cases[] = {
        {"60.5 m", {60.5f, 0, 0}, true},
        {"60 m exactly", {0, 0, 60}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chase chase(path, 2000, {{0, 0, -150}, c.nearest});
        chase.Wanted();
        chase.Frames(kEscapeFrames, 80);  // speed has no say here
        EXPECT_EQ(chase.Lines("Escaped"), 0);
        chase.Frames(1, 80);
        EXPECT_EQ(PlayerWantedAlert::isPlayerWanted, !c.escaped);
        if (!c.escaped) {
            EXPECT_EQ(chase.Lines("Escaped"), 0);
            EXPECT_EQ(chase.SavedMoney(), 2000);
            continue;
        }
        const auto& lines = chase.engine.log.Lines();
        EXPECT_EQ(lines[lines.size() - 2].message, kSafe);
        EXPECT_EQ(lines.back().message, "Escaped: reward 1000 $");
        EXPECT_EQ(chase.Lines("Escaped"), 1);
        EXPECT_EQ(chase.Money(), 3000);
        EXPECT_EQ(chase.SavedMoney(), 3000);
        EXPECT_TRUE(chase.Panel("EscapedPanel").activeSelf());
        EXPECT_EQ(chase.PanelText("EscapedPanel"), "Escaped! +1,000 $");
        chase.Frames(kBustedFrames);
        EXPECT_FALSE(chase.Panel("EscapedPanel").activeSelf());
    }

    // A police car that comes within 60 m for one frame, a second before the end, starts the
    // twenty seconds again.
    Chase chase(path, 0, {{100, 0, 0}});
    chase.Wanted();
    chase.Frames(kEscapeFrames - 60);
    chase.MovePolice(1, {59, 0, 0});
    chase.Frames(1);
    chase.MovePolice(1, {100, 0, 0});
    chase.Frames(kEscapeFrames);
    EXPECT_EQ(chase.Lines("Escaped"), 0);
    chase.Frames(1);
    EXPECT_EQ(chase.Lines("Escaped"), 1);
    EXPECT_EQ(chase.SavedMoney(), 1000);
}

TEST_F(ChaseEndingTest, ANewEndingReplacesTheNoticeShowingAndHasItsFullTime) {
    Chase chase(path, 2000, {{100, 0, 0}});
    chase.Wanted();
    chase.Frames(kEscapeFrames + 1);
    ASSERT_TRUE(chase.Panel("EscapedPanel").activeSelf());
    // Wanted again at once, and the police car right there.
    chase.MovePolice(1, {4, 0, 0});
    chase.Wanted();
    chase.Frames(kBustedFrames + 1);
    EXPECT_FALSE(chase.Panel("EscapedPanel").activeSelf());
    EXPECT_TRUE(chase.Panel("BustedPanel").activeSelf());
    chase.Frames(kBustedFrames - 1);
    EXPECT_TRUE(chase.Panel("BustedPanel").activeSelf());
    chase.Frames(1);
    EXPECT_FALSE(chase.Panel("BustedPanel").activeSelf());
    EXPECT_EQ(chase.SavedMoney(), 2500);
}

TEST_F(ChaseEndingTest, WithoutThePlayersCarTheChaseCanOnlyEndByHand) {
    PlayerWantedAlert::isPlayerWanted = false;
    Engine engine;
    engine.scenes().Register("Empty", [](SceneBuilder& s) {
        s.Object("Police").Tagged("Police");
        s.Object("Chase").Add<ChaseEnding>();
    });
    engine.LoadScene("Empty");
    engine.Frame(kDt);
    EXPECT_EQ(
        engine.log.Count(LogLevel::Error, "Chase ending: no object tagged 'Player'; a chase can only end by hand."), 1);
    PlayerWantedToggle::SetWanted(engine, true);
    engine.RunFrames(kEscapeFrames * 2, kDt);
    EXPECT_TRUE(PlayerWantedAlert::isPlayerWanted);
    PlayerWantedAlert::isPlayerWanted = false;
}

}  // namespace
}  // namespace carpark
