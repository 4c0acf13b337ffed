// A chase in the city as a player plays it: started from the interface's button, shown by the
// badge, and ended by the police (busted, standing still) or by distance (escaped, with the police
// cars put far away by the script).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "police/player_wanted_alert.h"
#include "tests/support/game_play.h"

namespace carpark {
namespace {

constexpr char kWanted[] = "🚨 Player is now WANTED! Police and Helicopter will chase.";
constexpr char kSafe[] = "✅ Player is now SAFE! Police and Helicopter stand down.";

PlayOptions CityWith(int money) {
    PlayOptions o;
    o.scene = "Scene_Morning";
    o.before = [money](Engine& e) { e.prefs().SetInt("TotalMoney", money); };
    return o;
}

std::string Repeat(const std::string& lines, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += lines;
    return out;
}

bool Shown(const std::vector<std::string>& dump, const std::string& name) {
    return ObjectLine(dump, name).find(" active ") != std::string::npos;
}

struct ChasePlay : ::testing::Test {
    ChasePlay() { PlayerWantedAlert::isPlayerWanted = false; }
    ~ChasePlay() override { PlayerWantedAlert::isPlayerWanted = false; }
};

TEST_F(ChasePlay, TheWantedButtonAndStandingStillEndInBusted) {
    // A dump every second, so the three seconds of the notice are seen whenever the police arrive.
    GamePlay run("wait 2\nclick WantedButton\nframes 1\ndump\n" + Repeat("wait 1\ndump\n", 30) + "prefs\n",
                 CityWith(2000));
    const std::string& out = run.out;
    SCOPED_TRACE(out);
    ASSERT_EQ(run.engine.log.Count(LogLevel::Info, kWanted), 1);
    ASSERT_EQ(run.engine.log.Count(LogLevel::Info, "Busted: fine 500 $"), 1);
    EXPECT_EQ(run.engine.log.Count(LogLevel::Info, kSafe), 1);
    EXPECT_EQ(run.engine.log.Count(LogLevel::Info, "Escaped: reward 1000 $"), 0);
    EXPECT_LT(TimeOf(out, kWanted), TimeOf(out, kSafe));
    EXPECT_LE(TimeOf(out, kSafe), TimeOf(out, "info Busted: fine 500 $"));
    EXPECT_FALSE(PlayerWantedAlert::isPlayerWanted);

    auto dumps = Blocks(out, " dump Scene_Morning");
    ASSERT_EQ(dumps.size(), 31u);
    EXPECT_TRUE(Shown(dumps[0], "WantedBadge"));
    EXPECT_TRUE(Has(dumps[0], {"WantedBadge", "rect="}));
    EXPECT_FALSE(Shown(dumps[0], "BustedPanel"));
    // The notice shows, with the fine, for three seconds while the badge is gone; then it goes.
    int shownFor = 0, first = -1;
    for (size_t i = 0; i < dumps.size(); ++i) {
        if (!Shown(dumps[i], "BustedPanel")) continue;
        if (first < 0) first = static_cast<int>(i);
        ++shownFor;
        EXPECT_NE(ObjectLine(dumps[i], "BustedText").find("text=\"Busted! -500 $\""), std::string::npos);
        EXPECT_FALSE(Shown(dumps[i], "WantedBadge"));
        EXPECT_FALSE(Shown(dumps[i], "EscapedPanel"));
    }
    ASSERT_GE(first, 0);
    EXPECT_EQ(shownFor, 3);
    EXPECT_FALSE(Shown(dumps.back(), "BustedPanel"));
    EXPECT_NE(ObjectLine(dumps.back(), "MoneyText").find("text=\"1,500 $\""), std::string::npos);
    EXPECT_TRUE(Has(Block(out, " prefs", 0), "\"TotalMoney\" int 1500"));
    EXPECT_EQ(out.find(" error "), std::string::npos);
}

TEST_F(ChasePlay, PoliceCarsPutFarAwayByTheScriptLetThePlayerEscape) {
    // Every two seconds both police cars are put back in the far corners of the city, 250 m from
    // the car on the plaza: they never come within 60 m.
    GamePlay run("wait 2\nclick WantedButton\n" +
                     Repeat("place PoliceCar1 180 0.1 -180\nplace PoliceCar2 -180 0.1 -180\nwait 2\n", 11) +
                     "dump\nprefs\n",
                 CityWith(0));
    const std::string& out = run.out;
    SCOPED_TRACE(out);
    ASSERT_EQ(run.engine.log.Count(LogLevel::Info, "Escaped: reward 1000 $"), 1);
    double escaped = TimeOf(out, "info Escaped: reward 1000 $");
    EXPECT_NEAR(escaped - TimeOf(out, kWanted), 20, 0.1);
    EXPECT_EQ(run.engine.log.Count(LogLevel::Info, kSafe), 1);
    EXPECT_EQ(run.engine.log.Count(LogLevel::Info, "Busted: fine 500 $"), 0);
    auto dump = Block(out, " dump Scene_Morning", 0);
    EXPECT_TRUE(Shown(dump, "EscapedPanel"));
    EXPECT_NE(ObjectLine(dump, "EscapedText").find("text=\"Escaped! +1,000 $\""), std::string::npos);
    EXPECT_TRUE(Has(Block(out, " prefs", 0), "\"TotalMoney\" int 1000"));
}

TEST_F(ChasePlay, WhilePausedThePauseMenuCoversTheCityInterface) {
    GamePlay run(
        "wait 4\nclick Pause\nframes 1\nclick WantedButton\nclick HideHUD\nframes 1\nclick Resume\n"
        "frames 1\nclick WantedButton\nframes 1\n",
        CityWith(0));
    const std::string& out = run.out;
    SCOPED_TRACE(out);
    EXPECT_LT(TimeOf(out, "runner button \"WantedButton\" is covered"), TimeOf(out, kWanted));
    EXPECT_GT(TimeOf(out, "runner button \"HideHUD\" is covered"), 0);
    EXPECT_EQ(run.engine.log.Count(LogLevel::Info, kWanted), 1);
}

}  // namespace
}  // namespace carpark
