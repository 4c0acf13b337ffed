/*
 * Builds a small scene in which a LevelLoader on the root lists child objects, runs one frame, and
 * checks which children are still active for the course number saved in the preferences. Start()
 * reads count and emptyEntry while it builds, so a test sets them and the saved key first and asks
 * Active() afterwards.
 */
#include "parking/level_loader.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/store/settings_store.h"
#include "state/saved_keys.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

struct LevelLoaderTest : ::testing::Test {
    Engine engine;
    std::vector<SceneObject*> levels;
    int count = 3;
    bool emptyEntry = false;

    void Start() {
        // The first test calls Start() once per case; without this the list would still hold the
        // objects of the scene just replaced.
        levels.clear();
        engine.scenes().Register("Course", [this](SceneBuilder& s) {
            auto& root = s.Object("Levels");
            auto& loader = root.Add<LevelLoader>();
            for (int i = 0; i < count; ++i) {
                // Recorded even when the loader's own entry is null, so Active() has one answer
                // per index.
                levels.push_back(&s.Object("Level" + std::to_string(i), root));
                loader.Levels.push_back(emptyEntry && i == 1 ? nullptr : levels.back());
            }
        });
        engine.LoadScene("Course");
        engine.Frame(kDt);
    }

    std::vector<bool> Active() const {
        std::vector<bool> out;
        for (SceneObject* l : levels) out.push_back(l->activeSelf());
        return out;
    }
};

TEST_F(LevelLoaderTest, ActivatesTheSavedCourseOrCourseZeroWhenOutOfRange) {
    struct Case {
        bool set;
        int levelId;
        std::vector<bool> active;
    };
    // With three levels, 2 is the last index in range and 3 the first beyond it.
    for (const Case& c : {Case{false, 0, {true, false, false}}, Case{true, 2, {false, false, true}},
                          Case{true, -1, {true, false, false}}, Case{true, 3, {true, false, false}}}) {
        SCOPED_TRACE(c.levelId);
        if (c.set)
            engine.prefs().SetInt(kLevelID, c.levelId);
        else
            engine.prefs().DeleteKey(kLevelID);
        Start();
        EXPECT_EQ(Active(), c.active);
        // Falling back to course zero must not rewrite the key: -1 and 3 are still there after the
        // load.
        if (c.set) {
            EXPECT_EQ(engine.prefs().GetInt(kLevelID), c.levelId);
        }
    }
}

TEST_F(LevelLoaderTest, LaterChangesOfTheKeyWaitForTheNextLoad) {
    Start();
    engine.prefs().SetInt(kLevelID, 1);
    engine.RunFrames(3, kDt);
    EXPECT_EQ(Active(), (std::vector<bool>{true, false, false}));
}

TEST_F(LevelLoaderTest, AnEmptyListWarnsAndActivatesNothing) {
    count = 0;
    Start();
    EXPECT_EQ(engine.log.Count(LogLevel::Warning, "LevelLoader: no levels are set; no course was activated."), 1);
}

TEST_F(LevelLoaderTest, AnEmptyEntryIsSkippedAndWarnedAboutWhenChosen) {
    emptyEntry = true;
    engine.prefs().SetInt(kLevelID, 1);
    Start();
    // The empty entry's own object is not in the list: only the others are switched off.
    EXPECT_EQ(Active(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(engine.log.Count(LogLevel::Warning, "LevelLoader: level 1 is not set; no course was activated."), 1);
}

}  // namespace
}  // namespace carpark
