/*
 * Follows the player's choice of environment from the toggles to the scene that shows it.
 * SceneSelection turns one of five toggles directly into a scene name. WeatherSelector instead
 * stores a weather and a time of day in two static strings and loads Scene_Morning, where
 * WeatherManager shows the objects that match them. Those strings outlive an engine, so the common
 * fixture resets them before and after each test. Toggles meant to be on at the start must be set
 * before the first frame, in which the components start.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "flow/scene_selection.h"
#include "flow/weather_manager.h"
#include "flow/weather_selector.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

const char* const kEnvironmentScenes[] = {"Scene_Morning", "Scene_Afternoon", "Scene_Clear weather", "Scene_Rainy",
                                          "scene_overcast"};

struct EnvironmentTest : ::testing::Test {
    Engine engine;

    EnvironmentTest() {
        // The builders do nothing: for the selection tests the name of the active scene is the
        // whole result.
        for (const char* name : kEnvironmentScenes) engine.scenes().Register(name, [](SceneBuilder&) {});
        ResetChoice();
    }
    ~EnvironmentTest() override { ResetChoice(); }  // the choice is run-wide: leave it as a run starts
    static void ResetChoice() {
        WeatherSelector::SelectedWeatherName = "Morning";
        WeatherSelector::SelectedTimeOfDay = "Morning";
    }
    // The scene active after the next frame.
    std::string Loaded() {
        // A click or StartGame only requests the scene, which becomes active in the next frame.
        // The name is empty if none was requested.
        engine.Frame(kDt);
        return engine.ActiveSceneName();
    }
};

struct SceneSelectionTest : EnvironmentTest {
    // The members are initialised in this order, after the base has made the engine, so the panel
    // must come before the controls created under it.
    SceneObject& panel = engine.CreateObject("EnvironmentPanel");
    Toggle& clear = engine.CreateObject("ClearWeather", &panel).Add<Toggle>();
    Toggle& rainy = engine.CreateObject("Rainy", &panel).Add<Toggle>();
    Toggle& cloudy = engine.CreateObject("Cloudy", &panel).Add<Toggle>();
    Toggle& morning = engine.CreateObject("Morning", &panel).Add<Toggle>();
    Toggle& afternoon = engine.CreateObject("Afternoon", &panel).Add<Toggle>();
    Button& start = engine.CreateObject("StartDrive", &panel).Add<Button>();

    SceneSelectionTest() {
        auto& selection = panel.Add<SceneSelection>();
        selection.clearWeather = clear;
        selection.rainy = rainy;
        selection.cloudy = cloudy;
        selection.morning = morning;
        selection.afternoon = afternoon;
        selection.startButton = start;
    }
    std::set<std::string> On() const {
        std::set<std::string> on;
        for (const Toggle* t : {&clear, &rainy, &cloudy, &morning, &afternoon})
            if (t->isOn()) on.insert(t->object().name());
        return on;
    }
};

// The indices of a case may stand in any order, for the fixed order of the options decides: {4, 0}
// has afternoon and clear on, and clear wins because it comes first.
TEST(SceneSelection, StartLoadsTheFirstOptionThatIsOnInTheTableOrder) {
    struct Case {
        std::vector<int> on;  // as the scene starts, so several may be on: clear, rainy, cloudy, morning, afternoon
        std::string scene;
    } cases[] = {
        {{1}, "Scene_Rainy"},      {{2, 3}, "scene_overcast"},
        {{4}, "Scene_Afternoon"},  {{4, 0}, "Scene_Clear weather"},
        {{3, 4}, "Scene_Morning"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // A fixture made by hand gives each case its own engine and a reset choice. TestBody is
        // pure virtual in the base, so it needs a body here. Nobody calls SetUp on such an object,
        // which is why these fixtures prepare themselves in their constructors.
        struct Run : SceneSelectionTest {
            void TestBody() override {}
        } run;
        Toggle* toggles[] = {&run.clear, &run.rainy, &run.cloudy, &run.morning, &run.afternoon};
        // Without notification nothing switches the other options off, so two can be on together.
        for (int i : c.on) toggles[i]->SetIsOnWithoutNotify(true);
        run.engine.Frame(kDt);
        run.start.Click();
        EXPECT_EQ(run.Loaded(), c.scene);
    }
}

TEST_F(SceneSelectionTest, TheOptionsExcludeEachOtherAlsoWhenThePlayerChangesHisMind) {
    engine.Frame(kDt);
    rainy.SetIsOn(true);
    EXPECT_EQ(On(), std::set<std::string>{"Rainy"});
    cloudy.SetIsOn(true);  // the toggle switched off must not switch the new one off in turn
    EXPECT_EQ(On(), std::set<std::string>{"Cloudy"});
    // A time of day switches a weather off too: the five options form a single group.
    afternoon.SetIsOn(true);
    EXPECT_EQ(On(), std::set<std::string>{"Afternoon"});
    start.Click();
    EXPECT_EQ(Loaded(), "Scene_Afternoon");
}

TEST_F(SceneSelectionTest, WithNothingOnStartSaysSoAndStays) {
    engine.Frame(kDt);
    rainy.SetIsOn(true);
    rainy.SetIsOn(false);  // off is a change as well: the others go off, and none is left
    EXPECT_TRUE(On().empty());
    start.Click();
    EXPECT_EQ(engine.log.Count(LogLevel::Info, "Koi bhi option select nahi kiya!"), 1);
    EXPECT_EQ(Loaded(), "");
}

struct WeatherSelectorTest : EnvironmentTest {
    Toggle& morning = engine.CreateObject("MorningToggle").Add<Toggle>();
    Toggle& afternoon = engine.CreateObject("AfternoonToggle").Add<Toggle>();
    WeatherSelector* selector = nullptr;

    // Kept out of the constructor so that a test can set the toggles before the selector starts.
    void Begin() {
        selector = &engine.CreateObject("WeatherSelector").Add<WeatherSelector>();
        selector->availableWeatherNames = {"Clear", "Rainy", "Overcast"};
        selector->morningToggle = morning;
        selector->afternoonToggle = afternoon;
        engine.Frame(kDt);
    }
};

// Morning is the default only at the start. Once the player switches afternoon off, both stay off
// until one is switched on.
TEST_F(WeatherSelectorTest, TheTimeOfDayTogglesExcludeEachOtherAndMorningComesOnWhenNeitherIs) {
    Begin();
    EXPECT_TRUE(morning.isOn());
    EXPECT_FALSE(afternoon.isOn());
    afternoon.SetIsOn(true);
    EXPECT_FALSE(morning.isOn());
    afternoon.SetIsOn(false);  // switched off, it leaves the other alone
    EXPECT_FALSE(morning.isOn());
    morning.SetIsOn(true);
    EXPECT_FALSE(afternoon.isOn());
}

TEST_F(WeatherSelectorTest, AnAfternoonToggleThatIsOnStaysTheChoice) {
    afternoon.SetIsOnWithoutNotify(true);
    Begin();
    EXPECT_FALSE(morning.isOn());
    selector->StartGame();
    EXPECT_EQ(WeatherSelector::SelectedTimeOfDay, "Afternoon");
    // Both times of day load the same scene; the afternoon travels in SelectedTimeOfDay.
    EXPECT_EQ(Loaded(), "Scene_Morning");
}

TEST_F(WeatherSelectorTest, AWeatherOutsideTheListIsRefusedAndTheChoiceKept) {
    Begin();
    selector->SelectWeather(2);
    EXPECT_EQ(WeatherSelector::SelectedWeatherName, "Overcast");
    // One past the end of the three names, a negative index and a huge one. Each refusal logs one
    // line, hence the three lines below.
    for (int index : {3, -1, 1 << 30}) {
        selector->SelectWeather(index);
        EXPECT_EQ(WeatherSelector::SelectedWeatherName, "Overcast");
    }
    EXPECT_EQ(engine.log.Count(LogLevel::Warning,
                               "SelectWeather: no weather at index 3 of 3; the weather stays \"Overcast\""),
              1);
    EXPECT_EQ(engine.log.Lines().size(), 3u);
}

TEST_F(WeatherSelectorTest, WithNeitherTimeOnStartKeepsTheTimeOfDayAndStillLoads) {
    Begin();
    // A value other than the reset one, so that keeping it can be told from falling back to
    // Morning.
    WeatherSelector::SelectedTimeOfDay = "Afternoon";
    morning.SetIsOnWithoutNotify(false);
    selector->StartGame();
    EXPECT_EQ(WeatherSelector::SelectedTimeOfDay, "Afternoon");
    EXPECT_EQ(Loaded(), "Scene_Morning");
}

// "Scene_Morning" as the city builds it: a group per weather and the time-of-day objects.
struct WeatherManagerTest : EnvironmentTest {
    std::vector<std::string> active;  // names of the listed objects active once the scene started

    void Start(const std::string& weather, const std::string& time) {
        // The choice must stand before the scene loads, since the manager applies it as the scene
        // starts. Registering the name again puts this builder in place of the empty one.
        WeatherSelector::SelectedWeatherName = weather;
        WeatherSelector::SelectedTimeOfDay = time;
        engine.scenes().Register("Scene_Morning", [](SceneBuilder& s) {
            auto& manager = s.Object("WeatherManager").Add<WeatherManager>();
            auto& shared = s.Object("Puddles");  // wet streets: rain and the afternoon list it
            for (const char* name : {"Clear", "Rainy", "Overcast"}) {
                WeatherGroup group{name, {s.Object(std::string(name) + "Sky"), nullptr}};
                if (group.weatherName == "Rainy") group.weatherObjects.push_back(shared);
                manager.allWeatherGroups.push_back(group);
            }
            // The morning sun is built inactive and the rest active, so the manager has to both
            // show and hide. The null entries must be skipped.
            manager.morningObjects = {s.Object("MorningSun").Inactive(), nullptr};
            manager.afternoonObjects = {s.Object("AfternoonSun"), shared};
        });
        engine.LoadScene("Scene_Morning");
        engine.Frame(kDt);
        // Find passes over inactive objects, so a name found is an active object. The names are
        // collected in this order, and the expected lists must follow it.
        for (const char* name : {"ClearSky", "RainySky", "OvercastSky", "MorningSun", "AfternoonSun", "Puddles"})
            if (engine.Find(name)) active.push_back(name);
    }
};

// The puddles show that weather is applied before time of day. With Rainy and Morning the rain
// group shows them and the afternoon list then hides them; with "rainy" and Afternoon no group
// matches, yet the afternoon list brings them back.
TEST(WeatherManager, ShowsOnlyTheChosenWeatherAndTimeOfDay) {
    using Names = std::vector<std::string>;
    struct Case {
        std::string weather, time;
        Names active;
    } cases[] = {
        {"Rainy", "Afternoon", {"RainySky", "AfternoonSun", "Puddles"}},
        {"Rainy", "Morning", {"RainySky", "MorningSun"}},  // the afternoon list hides what rain showed
        {"Overcast", "Morning", {"OvercastSky", "MorningSun"}},
        {"Morning", "Morning", {"MorningSun"}},               // nothing chosen: no group bears that name
        {"rainy", "Afternoon", {"AfternoonSun", "Puddles"}},  // letter case counts
        {"Snow", "Evening", {}},
        {"", "Morning", {"ClearSky", "RainySky", "OvercastSky", "MorningSun"}},  // groups left as built
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weather + " " + c.time);
        struct Run : WeatherManagerTest {
            void TestBody() override {}
        } run;
        run.Start(c.weather, c.time);
        EXPECT_EQ(run.active, c.active);
    }
}

// The whole path at once: the toggle and index 1 of the names (Rainy) reach the manager only
// through the static strings, as the selector and the manager hold no reference to each other.
TEST_F(WeatherSelectorTest, TheChoiceCarriesIntoTheLoadedScene) {
    engine.scenes().Register("Scene_Morning", [](SceneBuilder& s) {
        auto& manager = s.Object("WeatherManager").Add<WeatherManager>();
        for (const char* name : {"Clear", "Rainy", "Overcast"})
            manager.allWeatherGroups.push_back({name, {s.Object(name)}});
        manager.morningObjects = {s.Object("MorningSun")};
        manager.afternoonObjects = {s.Object("AfternoonSun")};
    });
    Begin();
    afternoon.SetIsOn(true);
    selector->SelectWeather(1);
    selector->StartGame();
    EXPECT_EQ(Loaded(), "Scene_Morning");
    EXPECT_EQ(WeatherSelector::SelectedWeatherName, "Rainy");
    EXPECT_EQ(WeatherSelector::SelectedTimeOfDay, "Afternoon");
    EXPECT_EQ(engine.Find("Clear"), nullptr);
    EXPECT_NE(engine.Find("Rainy"), nullptr);
    EXPECT_EQ(engine.Find("Overcast"), nullptr);
    EXPECT_EQ(engine.Find("MorningSun"), nullptr);
    EXPECT_NE(engine.Find("AfternoonSun"), nullptr);
}

}  // namespace
}  // namespace carpark
