// A course won by standing in its spot, through real physics: when the win comes, what it shows,
// pays and keeps, and how hits, pauses and the failure meet it.
#include "parking/course_result.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "parking/collision_item.h"
#include "parking/label_flash.h"
#include "parking/level_loader.h"
#include "parking/parked_in_spot.h"
#include "parking/timer.h"
#include "platform/core/engine.h"
#include "platform/media/audio_clip.h"
#include "platform/media/audio_source.h"
#include "platform/packages/course_manager.h"
#include "platform/packages/course_selection.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/settings_store.h"
#include "platform/ui/text_label.h"
#include "state/t_money.h"
#include "tests/platform/store/store_test_dir.h"

namespace carpark {
namespace {

// One physics step a frame, so a contact and the frame hooks after it share the frame.
constexpr float kDt = 0.02f;

// Builds a small course scene on a settings file and drives it frame by frame. The object pointers
// are null until Start has loaded the Course scene, whose builder fills them in and refills them
// when the scene is loaded again.
struct CourseResultTest : SettingsStoreFileTest {
    Engine engine;
    std::unique_ptr<SettingsStore> store;
    bool withOverlay = false;
    SceneObject *car = nullptr, *cone = nullptr, *triggerCone = nullptr, *spot = nullptr;
    SceneObject *completePanel = nullptr, *failPanel = nullptr, *controls = nullptr, *overlay = nullptr;
    TextLabel *count = nullptr, *clockLabel = nullptr, *timeText = nullptr, *starsText = nullptr, *rewardText = nullptr,
              *money = nullptr;
    CourseManager* manager = nullptr;
    CourseResult* result = nullptr;
    Timer* timer = nullptr;
    T_Money* wallet = nullptr;
    // Names of the activated scenes in order. The Course loaded by Start is the first entry, so
    // one button press brings the size to 2.
    std::vector<std::string> loaded;

    // Well away from both spots and both cones, so a car resting here neither parks nor hits
    // anything.
    static constexpr Vector3 kHome{-20, 0, 0};
    static constexpr Vector3 kSpot{0, 0, 10};

    SceneObject& Cone(SceneBuilder& s, const char* name, Vector3 at, SceneObject& level, bool trigger) {
        auto& o = s.Object(name, level).At(at);
        if (trigger) o.Add<Rigidbody>().SetKinematic(true);  // moved by its transform, onto the car
        // The box is centred at half its height, 0.35 of 0.7, so the cone stands on the ground
        // when its object is at y 0.
        auto& box = o.Add<BoxCollider>();
        box.SetSize({0.4f, 0.7f, 0.4f});
        box.SetCenter({0, 0.35f, 0});
        o.Add<CollisionItem>().useTrigger = trigger;
        return o;
    }

    // The order matters: the store must be the engine's prefs before LevelID is written, and the
    // listener and both scenes must be in place before the load. levelId is 0 or 1, as the scene
    // has two levels.
    void Start(int levelId = 0) {
        std::string warning;
        store = SettingsStore::OpenOrRecover(path, &warning);
        engine.SetPrefs(store.get());
        engine.prefs().SetInt("LevelID", levelId);
        engine.sceneActivated.AddListener([this](const std::string& name) { loaded.push_back(name); });
        engine.scenes().Register("Garage", [](SceneBuilder&) {});
        // The builder runs at each load of Course, not only here, which is how Next and Retry get
        // a fresh scene from the same code.
        engine.scenes().Register("Course", [this](SceneBuilder& s) {
            s.Object("Ground").Add<PlaneCollider>();
            auto& canvas = s.Object("Canvas");
            count = &s.Object("Count", canvas).Add<TextLabel>();
            count->object().Add<LabelFlash>();
            clockLabel = &s.Object("Clock", canvas).Add<TextLabel>();
            controls = &s.Object("Controls", canvas);
            failPanel = &s.Object("FailPanel", canvas).Inactive();
            completePanel = &s.Object("CompletePanel", canvas).Inactive();
            timeText = &s.Object("Time", *completePanel).Add<TextLabel>();
            starsText = &s.Object("Stars", *completePanel).Add<TextLabel>();
            rewardText = &s.Object("Reward", *completePanel).Add<TextLabel>();
            money = &s.Object("Money", canvas).Add<TextLabel>();
            if (withOverlay) overlay = &s.Object("GetReady", canvas);

            auto& m = s.Object("Manager").Tagged("Manager");
            auto& alarm = m.Add<AudioSource>();
            alarm.clip = MakeAudioClip("alarm", 1);
            alarm.playOnAwake = false;
            manager = &m.Add<CourseManager>();
            manager->alarmSound = alarm;
            manager->collisionCountLabel = count;
            manager->failurePanel = failPanel;
            manager->controls = controls;
            result = &m.Add<CourseResult>();
            result->completePanel = completePanel;
            result->completeTimeText = timeText;
            result->completeStarsText = starsText;
            result->completeRewardText = rewardText;

            auto& w = s.Object("Wallet");
            w.Add<AudioSource>().playOnAwake = false;
            wallet = &w.Add<T_Money>();
            wallet->totalMoneyText = money;
            wallet->buyClip = MakeAudioClip("buy", 0.5f);
            result->wallet = wallet;

            timer = &s.Object("Timer").Add<Timer>();
            timer->timerLabel = clockLabel;
            if (overlay) timer->startOverlay = overlay;
            result->clock = timer;

            auto& selection = s.Object("Selection").Add<CourseSelection>();
            selection.courseScene = "Course";
            result->selection = selection;

            auto& levels = s.Object("Levels");
            auto& loader = levels.Add<LevelLoader>();
            // The two spots lie on opposite sides of the origin, at z 10 and z -10. Only the first
            // level gets cones and has its spot remembered, so helpers that use them suit level 0
            // alone.
            for (int i = 0; i < 2; ++i) {
                auto& level = s.Object("Level" + std::to_string(i), levels);
                auto& sp = s.Object("ParkingSpot", level).At(i == 0 ? kSpot : -kSpot);
                sp.Add<ParkedInSpot>().size = {3, 5.8f};
                if (i == 0) {
                    spot = &sp;
                    cone = &Cone(s, "Cone", {10, 0, 0}, level, false);
                    triggerCone = &Cone(s, "TriggerCone", {20, 0, 20}, level, true);
                }
                loader.Levels.push_back(level);
            }
            result->levels = loader;

            car = &s.Object("Car").Tagged("Player").At(kHome);
            car->Add<Rigidbody>().SetMass(1200);
            auto& box = car->Add<BoxCollider>();
            box.SetSize({1.8f, 0.9f, 4.2f});
            box.SetCenter({0, 0.45f, 0});
        });
        engine.LoadScene("Course");
        engine.RunSeconds(0.5, kDt);  // started, and the car at rest on the ground
    }

    // Moves the car at once and stops it. Without clearing both velocities, speed left from before
    // could carry it out of the spot or count against being parked. yaw is in degrees.
    void Place(Vector3 at, float yaw = 0) {
        car->transform().SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
        car->Get<Rigidbody>()->SetVelocity({});
        car->Get<Rigidbody>()->SetAngularVelocity({});
    }
    // Drops the car onto the obstacle for 10 frames so that the physics steps see the contact,
    // then takes it home for 5 frames so that the contact ends.
    void Bump(SceneObject& obstacle) {
        Place(obstacle.transform().Position());
        engine.RunSeconds(0.2, kDt);
        Place(kHome);
        engine.RunSeconds(0.1, kDt);
    }
    ParkedInSpot& Spot() { return *spot->Get<ParkedInSpot>(); }
    // Frames until the spot sees the car parked; the hold begins in the last of them.
    double ParkAndHold(Vector3 at = kSpot) {
        Place(at);
        // The cap of 100 frames, two seconds of game time, makes a spot that never sees the car a
        // failed check instead of an endless loop.
        for (int i = 0; i < 100 && !Spot().holding(); ++i) engine.Frame(kDt);
        // EXPECT rather than ASSERT, because the fatal form only compiles in functions returning
        // void.
        EXPECT_TRUE(Spot().holding());
        return engine.time.time;
    }
    int WinLines() const {
        int n = 0;
        // rfind with position 0 can match only at the start, so this is a prefix test. Together
        // with the second search it counts win lines whatever the course number, hits or stars.
        for (const LogLine& l : engine.log.Lines())
            n += l.message.rfind("Course ", 0) == 0 && l.message.find(" complete: ") != std::string::npos;
        return n;
    }
};

TEST_F(CourseResultTest, ASecondParkedInTheSpotWinsTheCourseAndItsEndIsShownPaidKeptAndSavedAtOnce) {
    Start();
    engine.RunSeconds(1.0, kDt);  // the clock runs meanwhile
    double since = ParkAndHold();
    // 49 frames of 0.02 s make 0.98 s, just short of the second; the next frame completes it.
    engine.RunFrames(49, kDt);
    EXPECT_FALSE(result->won());
    EXPECT_FALSE(completePanel->activeSelf());
    engine.Frame(kDt);  // one second after the hold began
    ASSERT_TRUE(result->won());
    EXPECT_NEAR(engine.time.time - since, 1.0, 1e-6);

    std::string clock = timer->Text();
    EXPECT_EQ(engine.log.Count(LogLevel::Info, "Course 1 complete: " + timer->SecondsText() + " s, 0 hits, 3 stars"),
              1);
    // The fraction is padded to two digits: 2 seconds with fraction 7 must read 2.07, not 2.7.
    EXPECT_EQ(timer->SecondsText(), std::to_string(timer->seconds) + "." + (timer->fraction < 10 ? "0" : "") +
                                        std::to_string(timer->fraction));
    EXPECT_TRUE(completePanel->activeSelf());
    EXPECT_EQ(timeText->text, clock);
    EXPECT_EQ(starsText->text, "★★★");
    EXPECT_EQ(rewardText->text, "+1,500 $");
    EXPECT_EQ(wallet->GetMoney(), 1500);
    EXPECT_EQ(money->text, "1,500 $");
    EXPECT_EQ(wallet->object().Get<AudioSource>()->oneShots().size(), 1u);  // the buy chime
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_TRUE(car->Get<Rigidbody>()->isKinematic());

    // In the file already, not only in the game's copy.
    auto onDisk = Reopen();
    // Reads through a second store opened on the file. The -1 defaults below tell a missing key
    // from a stored zero.
    EXPECT_EQ(onDisk->GetInt("TotalMoney", 0), 1500);
    EXPECT_EQ(onDisk->GetInt("CourseStars0", -1), 3);
    EXPECT_EQ(onDisk->GetFloat("CourseBestTime0", -1), timer->timecount);

    // The clock stands still, and the win comes once.
    engine.RunSeconds(2.0, kDt);
    EXPECT_EQ(clockLabel->text, clock);
    EXPECT_EQ(WinLines(), 1);
    EXPECT_EQ(wallet->GetMoney(), 1500);
}

TEST_F(CourseResultTest, ParkedMeansTheWholeFootprintInsideTheRectangleAndSlowerThanOneKmh) {
    Start();
    // The margins come from half sizes: 1.5 - 0.9 leaves 0.6 m to each side and 2.9 - 2.1 leaves
    // 0.8 m to each end. Turning uses up the side margin: at 10 degrees the car reaches 0.9 cos 10
    // + 2.1 sin 10 = 1.25 m sideways and fits, at 25 degrees 1.70 m and does not.
    struct Case {
        Vector3 offset;
        float yaw;
        float speed;  // m/s, sideways
        bool inside, parked;
    };
    // The spot is 3 m by 5.8 m, the car's box 1.8 m by 4.2 m.
    const Case cases[] = {
        {{0, 0, 0}, 0, 0, true, true},        {{0.55f, 0, 0}, 0, 0, true, true},  // 5 cm to spare on the right
        {{-0.65f, 0, 0}, 0, 0, false, false},                                     // a wheel's width over the left line
        {{0, 0, 0.75f}, 180, 0, true, true},  // turned about, nose 5 cm short of the end
        {{0, 0, -0.85f}, 0, 0, false, false}, {{0, 0, 0}, 10, 0, true, true},
        {{0, 0, 0}, 25, 0, false, false},    // askew: the corners stick out
        {{0, 0, 0}, 90, 0, false, false},    // across the spot
        {{0, 0, 0}, 0, 0.27f, true, true},   // 0.97 km/h
        {{0, 0, 0}, 0, 0.28f, true, false},  // 1.01 km/h
        {{20, 0, 0}, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.z << " yaw " << c.yaw << " at " << c.speed);
        Place(kSpot + c.offset, c.yaw);
        // Set after Place, which zeroes the velocity. No frame runs before the checks, so friction
        // cannot slow the car below the speed under test.
        car->Get<Rigidbody>()->SetVelocity({c.speed, 0, 0});
        EXPECT_EQ(Spot().Inside(*car), c.inside);
        EXPECT_EQ(Spot().Parked(*car), c.parked);
    }
}

TEST_F(CourseResultTest, LeavingTheSpotBreaksTheHoldAndTheSecondStartsAgain) {
    Start();
    ParkAndHold();
    // 0.8 s of the second are used up. If leaving only paused the hold, the next stay would win
    // after 10 frames, well inside the 49 checked below.
    engine.RunFrames(40, kDt);
    Place(kHome);
    engine.Frame(kDt);
    EXPECT_FALSE(Spot().holding());
    double since = ParkAndHold();
    engine.RunFrames(49, kDt);
    EXPECT_FALSE(result->won());
    engine.Frame(kDt);
    EXPECT_TRUE(result->won());
    EXPECT_NEAR(engine.time.time - since, 1.0, 1e-6);
}

TEST_F(CourseResultTest, APauseDuringTheWinsSecondHoldsItAndTheRestComesAfterTheResume) {
    Start();
    double since = ParkAndHold();
    engine.RunFrames(25, kDt);
    // At scale 0 the frames still run but game time stands still. The hold is thus 25 frames
    // before the pause and 25 after it, 50 in all, and the time difference at the end is still one
    // second.
    engine.time.timeScale = 0;
    engine.RunFrames(300, kDt);  // six seconds of the pause menu
    EXPECT_FALSE(result->won());
    EXPECT_TRUE(Spot().holding());
    engine.time.timeScale = 1;
    engine.RunFrames(24, kDt);
    EXPECT_FALSE(result->won());
    engine.Frame(kDt);
    EXPECT_TRUE(result->won());
    EXPECT_NEAR(engine.time.time - since, 1.0, 1e-6);
}

TEST_F(CourseResultTest, AHitInTheFrameOfTheWinCountsFirst) {
    Start();
    ParkAndHold();
    engine.RunFrames(49, kDt);
    // Into the car now: its volume overlaps the car in the next step, just before the win.
    triggerCone->transform().SetPosition(car->transform().Position());
    // This one frame holds both events. The physics step counts the hit first, so the win that
    // follows sees one hit and gives two stars, worth 1,000, instead of three worth 1,500.
    engine.Frame(kDt);
    EXPECT_EQ(manager->collisionCount, 1);
    ASSERT_TRUE(result->won());
    EXPECT_EQ(count->text, "Hits 1/4");
    EXPECT_EQ(starsText->text, "★★☆");
    EXPECT_EQ(engine.prefs().GetInt("TotalMoney", 0), 1000);
}

TEST_F(CourseResultTest, AFourthHitInTheFrameOfTheWinFailsTheCourseAndNothingIsWon) {
    Start();
    // Three hits are set beforehand, so the single contact below is the fourth and fails the
    // course.
    manager->collisionCount = 3;
    ParkAndHold();
    engine.RunFrames(49, kDt);
    triggerCone->transform().SetPosition(car->transform().Position());
    engine.Frame(kDt);
    EXPECT_TRUE(result->failed());
    EXPECT_TRUE(failPanel->activeSelf());
    // Taken after the failing frame, to show that two more seconds do not move the clock.
    std::string clock = clockLabel->text;
    engine.RunSeconds(2.0, kDt);
    EXPECT_FALSE(result->won());
    EXPECT_FALSE(completePanel->activeSelf());
    EXPECT_EQ(WinLines(), 0);
    EXPECT_EQ(clockLabel->text, clock);  // the failure stopped the clock
    EXPECT_EQ(engine.prefs().GetInt("TotalMoney", 0), 0);
    // The key must be absent, not zero: a stored 0 counts as a record and would show as three
    // empty stars.
    EXPECT_FALSE(engine.prefs().HasKey("CourseStars0"));
    EXPECT_FALSE(engine.prefs().HasKey("CourseBestTime0"));
}

TEST_F(CourseResultTest, AFailedCourseCannotBeWon) {
    Start();
    manager->collisionCount = 3;
    Bump(*cone);
    ASSERT_TRUE(result->failed());
    Place(kSpot);  // the failed car is kinematic: it stays where it is put
    // Twice the time a hold needs, so a win that was merely late would show.
    engine.RunSeconds(2.0, kDt);
    EXPECT_FALSE(result->won());
    EXPECT_EQ(WinLines(), 0);
    EXPECT_FALSE(completePanel->activeSelf());
}

TEST_F(CourseResultTest, AWonCourseCountsNoMoreHits) {
    Start();
    ParkAndHold();
    engine.RunSeconds(1.1, kDt);
    ASSERT_TRUE(result->won());
    // The winning car stands still; another player body touches the cone.
    SceneObject& other = engine.CreateObject("Car2").Tagged("Player");
    other.transform().SetPosition(kHome + Vector3{0, 0, -10});
    other.Add<Rigidbody>().SetMass(1000);
    other.Add<BoxCollider>().SetCenter({0, 0.5f, 0});
    engine.RunSeconds(0.2, kDt);
    // The body first spends 10 frames clear of everything, then is put onto the cone, so the touch
    // begins after the win.
    other.transform().SetPosition(cone->transform().Position());
    engine.RunSeconds(0.3, kDt);
    EXPECT_EQ(manager->collisionCount, 0);
    EXPECT_EQ(count->text, "");
    EXPECT_EQ(manager->alarmSound->playCount(), 0);
    EXPECT_FALSE(engine.prefs().HasKey("TotalCollisions"));
    // The cone itself must not have reacted to the touch either, beyond the counter, label, alarm
    // and stored total staying as they were.
    EXPECT_FALSE(cone->Get<CollisionItem>()->holdingOff());
}

enum class Press { Next, Retry, Garage };

struct ButtonCase {
    const char* name;
    int level;
    Press press;
    int levelAfter;
    const char* scene;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ButtonCase. Failures then print the case name instead of raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the same fixture, so Start and the helpers work here unchanged.
struct CourseButtonsTest : CourseResultTest, ::testing::WithParamInterface<ButtonCase> {};

TEST_P(CourseButtonsTest, LoadTheNextCourseTheSameOneAgainOrTheGarage) {
    const ButtonCase& c = GetParam();
    Start(c.level);
    switch (c.press) {
        case Press::Next: result->Next(); break;
        case Press::Retry: result->Retry(); break;
        case Press::Garage: result->Garage(); break;
    }
    engine.Frame(kDt);
    EXPECT_EQ(engine.ActiveSceneName(), c.scene);
    // For Retry the scene name is the same before and after, so this count is what proves that a
    // reload took place.
    EXPECT_EQ(loaded.size(), 2u);  // at once, in the next frame
    EXPECT_EQ(engine.prefs().GetInt("LevelID", -1), c.levelAfter);
    // The std::string makes this compare the text; two const char pointers would compare
    // addresses.
    if (c.scene == std::string("Course")) {
        EXPECT_TRUE(engine.Find("Level" + std::to_string(c.levelAfter)));
    }
}

// With two levels Next goes from 0 to 1 and from 1 back to 0. The last argument names each test,
// and GoogleTest needs those names unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Panels, CourseButtonsTest,
                         ::testing::Values(ButtonCase{"NextAfterTheFirst", 0, Press::Next, 1, "Course"},
                                           ButtonCase{"NextAfterTheLastIsTheFirst", 1, Press::Next, 0, "Course"},
                                           ButtonCase{"Retry", 1, Press::Retry, 1, "Course"},
                                           ButtonCase{"Garage", 0, Press::Garage, 0, "Garage"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One row for each hit count that can still win. Four is missing because the fourth hit fails the
// course.
struct StarsCase {
    int hits, stars;
    const char *text, *reward;
};
void PrintTo(const StarsCase& c, std::ostream* os) { *os << c.hits << " hits"; }

struct CourseStarsTest : CourseResultTest, ::testing::WithParamInterface<StarsCase> {};

TEST_P(CourseStarsTest, StarsAndRewardFollowTheHitsTaken) {
    const StarsCase& c = GetParam();
    Start(1);  // the second course: its index names the record
    manager->collisionCount = c.hits;
    // Placed directly, because ParkAndHold watches the first level's spot and this is the second
    // level's.
    Place(-kSpot);
    // Half a second more than the hold needs, which leaves room for the frames before the spot
    // sees the car.
    engine.RunSeconds(1.5, kDt);
    ASSERT_TRUE(result->won());
    EXPECT_EQ(starsText->text, c.text);
    EXPECT_EQ(rewardText->text, c.reward);
    // Each star pays 500, so 3 stars give 1,500 and 1 star gives 500. The wallet started empty in
    // a new file, so the total equals the reward.
    EXPECT_EQ(engine.prefs().GetInt("TotalMoney", 0), c.stars * 500);
    EXPECT_EQ(engine.prefs().GetInt("CourseStars1", -1), c.stars);
    EXPECT_FALSE(engine.prefs().HasKey("CourseStars0"));
    // The log counts courses from one while the keys count from zero: index 1 is Course 2 here and
    // CourseStars1 in the store.
    EXPECT_EQ(
        engine.log.Count(LogLevel::Info, "Course 2 complete: " + timer->SecondsText() + " s, " +
                                             std::to_string(c.hits) + " hits, " + std::to_string(c.stars) + " stars"),
        1);
}

INSTANTIATE_TEST_SUITE_P(Hits, CourseStarsTest,
                         ::testing::Values(StarsCase{0, 3, "★★★", "+1,500 $"}, StarsCase{1, 2, "★★☆", "+1,000 $"},
                                           StarsCase{2, 2, "★★☆", "+1,000 $"}, StarsCase{3, 1, "★☆☆", "+500 $"}),
                         [](const auto& info) { return std::to_string(info.param.hits); });

}  // namespace
}  // namespace carpark
