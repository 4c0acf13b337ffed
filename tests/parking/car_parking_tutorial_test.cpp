/*
 * Plays the parking tutorial by clicking its buttons in a loaded scene and checks which page
 * shows, which buttons respond and what the settings file holds. Course opens the store, builds
 * and loads the scene and runs a frame, so the tutorial has started before a test looks at it. The
 * tests then press buttons and read the page on screen, the active objects and the saved value.
 * TutorialSeen lives in the file at the given path, so a second Course on the same path would
 * start from what the first one saved.
 */
#include "parking/car_parking_tutorial.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/store/settings_store.h"
#include "platform/ui/button.h"
#include "tests/platform/store/store_test_dir.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

// A canvas with the tutorial (its panel, pages and step buttons) and the Replay button beside
// it, over a store kept in a file so that a save can be seen.
struct Course {
    std::string path;
    Engine engine;
    std::unique_ptr<SettingsStore> store;
    CarParkingTutorial* tutorial = nullptr;
    SceneObject* panel = nullptr;
    std::vector<SceneObject*> pages;
    Button *next = nullptr, *previous = nullptr, *skip = nullptr, *replay = nullptr;

    explicit Course(std::string file, int pageCount = 3, std::optional<int> seen = {}) : path(std::move(file)) {
        std::string error;
        store = SettingsStore::OpenStrict(path, SettingsStore::Access::Write, &error);
        EXPECT_NE(store, nullptr) << error;
        // Written before the scene loads, since the tutorial reads it on starting. An empty seen
        // writes no key, which keeps absent apart from a stored 0.
        if (seen) store->SetInt("TutorialSeen", *seen);
        engine.SetPrefs(store.get());
        engine.scenes().Register("Course", [this, pageCount](SceneBuilder& s) {
            auto& canvas = s.Object("Canvas");
            auto& own = s.Object("Tutorial", canvas);
            panel = &s.Object("TutorialPanel", own);
            for (int i = 0; i < pageCount; ++i) pages.push_back(&s.Object("Page" + std::to_string(i), *panel));
            next = &s.Object("TutorialNext", *panel).Add<Button>();
            previous = &s.Object("TutorialPrevious", *panel).Add<Button>();
            skip = &s.Object("TutorialSkip", *panel).Add<Button>();
            // Replay hangs on the canvas, outside the tutorial's own object, so it can show while
            // that object is inactive.
            replay = &s.Object("TutorialReplay", canvas).Add<Button>();
            tutorial = &own.Add<CarParkingTutorial>();
            tutorial->tutorialPanel = panel;
            for (SceneObject* p : pages) tutorial->tutorialSteps.push_back(p);
            tutorial->nextButton = next;
            tutorial->previousButton = previous;
            tutorial->skipButton = skip;
            tutorial->replayButton = replay;
        });
        engine.LoadScene("Course");
        engine.Frame(kDt);
    }

    void Press(Button* b) {
        b->Click();
        engine.Frame(kDt);
    }
    // Which page shows, -1 for none, -2 for more than one.
    int Shown() const {
        // With pages 0 and 2 active, shown goes from -1 to 0 and then to -2; a further active page
        // leaves it at -2, since only -1 can become an index.
        int shown = -1;
        for (size_t i = 0; i < pages.size(); ++i)
            if (pages[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown;
    }
    bool Showing() const { return tutorial->object().activeSelf() && panel->activeSelf(); }
    // What the file holds, as another process would read it.
    int SavedSeen() const {
        std::string error;
        // A second store, opened read-only on the same path, sees just what was written to disk. A
        // missing key reads 0 and a failed open gives -1, so the two stay apart.
        auto copy = SettingsStore::OpenStrict(path, SettingsStore::Access::Read, &error);
        EXPECT_NE(copy, nullptr) << error;
        return copy ? copy->GetInt("TutorialSeen", 0) : -1;
    }
};

using TutorialTest = SettingsStoreFileTest;

TEST_F(TutorialTest, FirstVisitStepsThroughThePagesThenRemembersIt) {
    Course c(path);
    ASSERT_TRUE(c.Showing());
    EXPECT_FALSE(c.replay->object().activeSelf());
    // Page by page: Previous only from page 1 on, Next on every page.
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(c.Shown(), page);
        EXPECT_EQ(c.previous->interactable, page > 0) << page;
        EXPECT_TRUE(c.next->interactable) << page;
        // Goes back from 1 to 0 and forward again, so the loop carries on with page 1 showing.
        if (page == 1) {
            c.Press(c.previous);
            EXPECT_EQ(c.Shown(), 0);
            c.Press(c.next);
        }
        EXPECT_EQ(c.SavedSeen(), 0);
        c.Press(c.next);
    }
    EXPECT_FALSE(c.Showing());
    EXPECT_EQ(c.Shown(), -1);
    EXPECT_TRUE(c.replay->object().activeSelf());
    EXPECT_EQ(c.store->GetInt("TutorialSeen"), 1);
    EXPECT_EQ(c.SavedSeen(), 1);  // saved at once, not at the end of the run
}

TEST_F(TutorialTest, SkipEndsItAndReplayStartsOverOnePagePerPress) {
    Course c(path);
    c.Press(c.skip);
    EXPECT_FALSE(c.Showing());
    EXPECT_EQ(c.SavedSeen(), 1);
    for (int round = 0; round < 3; ++round) {
        c.Press(c.replay);
        ASSERT_TRUE(c.Showing()) << round;
        EXPECT_EQ(c.Shown(), 0);
        EXPECT_FALSE(c.replay->object().activeSelf());
        c.Press(c.next);
        // Were Next bound again at each replay, one press would turn two pages, from 0 to 2.
        EXPECT_EQ(c.Shown(), 1) << round;  // the step buttons are bound once
        c.Press(c.skip);
    }
    EXPECT_EQ(c.store->GetInt("TutorialSeen"), 1);
}

TEST_F(TutorialTest, OnlyTheValueOneCountsAsSeen) {
    struct Case {
        std::optional<int> seen;
        bool shows;
    } cases[] = {{{}, true}, {0, true}, {2, true}, {-1, true}, {1, false}};
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own file, the path with 1 to 5 added, so no value carries over from
        // the case before.
        Course course(path + std::to_string(++n), 3, c.seen);
        std::string what = c.seen ? std::to_string(*c.seen) : "absent";
        EXPECT_EQ(course.Showing(), c.shows) << what;
        EXPECT_EQ(course.tutorial->object().activeSelf(), c.shows) << what;
        EXPECT_EQ(course.replay->object().activeSelf(), !c.shows) << what;
        if (!c.shows) {
            EXPECT_FALSE(course.panel->activeSelf());
            course.Press(course.replay);  // bound also when the tutorial starts hidden
            EXPECT_TRUE(course.Showing());
            EXPECT_EQ(course.Shown(), 0);
        }
    }
}

TEST_F(TutorialTest, WithoutPagesOnlySkipEndsIt) {
    Course c(path, 0);
    EXPECT_TRUE(c.Showing());
    // With no page to turn, both step buttons are off while the panel still shows.
    EXPECT_FALSE(c.next->interactable);
    EXPECT_FALSE(c.previous->interactable);
    c.Press(c.next);  // refused: not interactable
    EXPECT_TRUE(c.Showing());
    c.Press(c.skip);
    EXPECT_FALSE(c.Showing());
    EXPECT_EQ(c.SavedSeen(), 1);
}

}  // namespace
}  // namespace carpark
