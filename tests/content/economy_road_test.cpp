// The road of one purchase and drive, played through the runner: garage, ads, purchase, drive,
// pause, retry, exit, and the balance across a restart.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/game_play.h"
#include "tests/platform/store/store_test_dir.h"

namespace carpark {
namespace {

// Plays a script from the Garage with a fixed seed and returns everything the run printed. The
// store is opened here on each call, so two calls with the same path share only what reached the
// file. GamePlay gets a raw pointer to it, but is a temporary gone by the end of the return
// statement, while the store lives until the function exits.
std::string Play(const std::string& storePath, const std::string& script) {
    std::string warning;
    auto store = SettingsStore::OpenOrRecover(storePath, &warning);
    // Neither a first run without saved data nor a reopened file may need recovery, so any warning
    // fails the test.
    EXPECT_EQ(warning, "");
    PlayOptions o;
    o.scene = "Garage";
    o.seed = 3;
    o.store = store.get();
    return GamePlay(script, o).out;
}

// Counts lines, not occurrences: a line that holds the text twice adds one.
int CountOf(const std::string& out, const std::string& what) {
    int count = 0;
    for (const std::string& line : OutputLines(out)) count += line.find(what) != std::string::npos;
    return count;
}

using EconomyRoad = SettingsStoreFileTest;

TEST_F(EconomyRoad, FromAnEmptyStoreToADriveAndBackWithTheBalanceKept) {
    const std::string out = Play(path, R"(
frames 2
prefs                 # 0: first run
dump                  # 0: car 0 on show, owned
click Next
frames 1
prefs                 # 1: CarID written
click Buy
frames 1
dump                  # 1: the offer for want of money
click CloseOffer
wait 1
click WatchAd
wait 6                # the ad plays, pays and the next one loads
click WatchAd
wait 6
dump                  # 2: 4,000 $
click Buy
frames 1
prefs                 # 2: Car1 bought
dump                  # 3: 2,000 $ and the car owned
click Select
frames 1
dump                  # 4: behind the loading panel
wait 2
dump                  # 5: the drive, with car 1
key Escape            # refused during the start delay
wait 3
key Escape
frames 1
dump                  # 6: paused
click Retry
wait 1
click Pause           # refused again after the reload
wait 3
click Pause
frames 1
click Exit
frames 2
)");
    SCOPED_TRACE(out);

    // Block's last argument counts from 0 per heading, matching the numbers noted in the script.
    // An added prefs or dump shifts the later ones.
    auto prefs0 = Block(out, " prefs", 0);
    EXPECT_TRUE(Has(prefs0, "  \"Car0\" int 3"));
    EXPECT_TRUE(Has(prefs0, "  \"FirstRun\" int 3"));
    auto garage = Block(out, " dump Garage", 0);
    EXPECT_TRUE(Has(garage, "Lock tag=Untagged inactive"));
    EXPECT_TRUE(Has(garage, "Hatchback tag=Player active"));
    EXPECT_TRUE(Has(garage, "Sedan tag=Player inactive"));
    EXPECT_TRUE(Has(garage, {"MoneyText ", "text=\"0 $\""}));

    EXPECT_TRUE(Has(Block(out, " prefs", 1), "  \"CarID\" int 1"));
    auto refused = Block(out, " dump Garage", 1);
    EXPECT_TRUE(Has(refused, "OfferPanel tag=Untagged active"));
    EXPECT_TRUE(Has(refused, "Lock tag=Untagged active"));

    // Each ad pays exactly 2000 once it ends, and the next ad is loaded after it.
    EXPECT_EQ(CountOf(out, "info User watched rewarded ad: Reward 10"), 2);
    // Three in the garage; the drive's wallet loads its own each time the drive starts.
    EXPECT_EQ(CountOf(out, "info Rewarded ad loaded."), 5);
    // Index 1 is the second load. The first comes before any ad can be watched, so only the second
    // shows that a new ad follows the one just played.
    double firstShown = TimeOf(out, "User watched rewarded ad");
    EXPECT_LT(firstShown, TimeOf(out, "Rewarded ad loaded.", 1));
    EXPECT_TRUE(Has(Block(out, " dump Garage", 2), {"MoneyText ", "text=\"4,000 $\""}));

    auto bought = Block(out, " prefs", 2);
    EXPECT_TRUE(Has(bought, "  \"Car1\" int 3"));
    // Two ads at 2,000 make 4,000, and the car takes 2,000 of it.
    EXPECT_TRUE(Has(bought, "  \"TotalMoney\" int 2000"));
    auto owned = Block(out, " dump Garage", 3);
    EXPECT_TRUE(Has(owned, {"MoneyText ", "text=\"2,000 $\""}));
    EXPECT_TRUE(Has(owned, "Lock tag=Untagged inactive"));

    EXPECT_TRUE(Has(Block(out, " dump Garage", 4), "LoadingPanel tag=Untagged active"));
    // Dumps are counted per scene, so the script's dump 5 is number 0 here and its dump 6 is
    // number 1.
    auto drive = Block(out, " dump Day_Scene", 0);
    EXPECT_TRUE(Has(drive, "Sedan tag=Player active"));
    // A garage dump lists the unselected car as inactive; in the drive it must be missing
    // altogether.
    EXPECT_FALSE(Has(drive, "Hatchback"));

    // Escape pauses only after the start delay.
    double arrived = TimeOf(out, "scene Day_Scene");
    double refusedAt = TimeOf(out, "warning Pause called before game is ready.");
    double ready = TimeOf(out, "info Game Started - Pause Menu Ready");
    EXPECT_GT(refusedAt, arrived);
    EXPECT_LT(refusedAt, ready);
    EXPECT_NEAR(ready - arrived, 3.0, 0.05);
    auto paused = Block(out, " dump Day_Scene", 1);
    EXPECT_TRUE(Has(paused, "PauseMenu tag=Untagged active"));

    // Retry reloads the drive running: its start delay takes 3 s again.
    double reloaded = TimeOf(out, "scene Day_Scene", 1);
    EXPECT_GT(reloaded, 0);
    // One refusal for each start delay: the Escape key in the first, the Pause button after Retry
    // in the second.
    EXPECT_EQ(CountOf(out, "warning Pause called before game is ready."), 2);
    EXPECT_NEAR(TimeOf(out, "info Game Started - Pause Menu Ready", 1) - reloaded, 3.0, 0.05);
    // Index 0 is the garage the run began in, 1 the return through Exit.
    EXPECT_GT(TimeOf(out, "scene Garage", 1), reloaded);

    // A restart: the same store file, opened again.
    const std::string again = Play(path, "frames 2\ndump\n");
    auto restarted = Block(again, " dump Garage", 0);
    EXPECT_TRUE(Has(restarted, {"MoneyText ", "text=\"2,000 $\""})) << again;
    // This script clicks nothing, so the car on show comes from the saved choice.
    EXPECT_TRUE(Has(restarted, "Sedan tag=Player active"));
    EXPECT_TRUE(Has(restarted, "Lock tag=Untagged inactive"));
}

}  // namespace
}  // namespace carpark
