// Every scene of the game, with each of its panels open, laid out in the window sizes players
// have: the controls a player sees are inside the window, uncovered, and their texts fit. What
// fails today is listed in tests/content/layout_known_failures.h; the test fails when a listed
// failure is gone (take its line out) or a new one appears, and prints the table as it now is.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "content/game.h"
#include "platform/core/engine.h"
#include "platform/math/numbers.h"
#include "platform/ui/pointer.h"
#include "tests/content/layout_check.h"
#include "tests/content/layout_known_failures.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

struct Size {
    const char* name;
    Vector2 window;
};
const Size kSizes[] = {
    {"1280x720", {1280, 720}}, {"1920x1080", {1920, 1080}}, {"2400x1080", {2400, 1080}}, {"1024x768", {1024, 768}}};

// A panel as a player opens it: the buttons clicked in turn (each given half a second, longer
// than any panel's fade). "none" is the scene as it comes up.
struct Panel {
    const char* name;
    std::vector<const char*> clicks;
};
struct SceneCase {
    const char* scene;
    std::vector<Panel> panels;
    float settle = 1;  // seconds before the first click: a drive's start fade takes the pause button's clicks
};

std::vector<Panel> CityPanels() {
    return {{"none", {}},
            {"pause", {"Pause"}},
            {"settings", {"Pause", "OpenSettings"}},
            {"wanted", {"WantedButton"}},
            {"cameras", {"OpenCameras"}},
            {"lights", {"OpenLights"}},
            {"drift", {"OpenDrift"}},
            {"tools", {"OpenTools"}},
            {"free camera", {"OpenCameras", "FreeCamera"}},
            {"fly camera", {"OpenCameras", "FlyCamera"}},
            {"free-look camera", {"OpenCameras", "FreeLookCamera"}}};
}

std::vector<SceneCase> Cases() {
    std::vector<SceneCase> cases = {
        {"Boot", {{"none", {}}}},
        {"Intro", {{"none", {}}}},
        {"Shop", {{"none", {}}}},
        {"Garage", {{"none", {}}, {"customise", {"Customize"}}, {"codes", {"Codes"}}, {"buy offer", {"Next", "Buy"}}}},
        {"Day_Scene", {{"none", {}}, {"pause", {"Pause"}}, {"settings", {"Pause", "OpenSettings"}}}, 4.5f},
    };
    for (const char* menu : {"MainMenu", "MenuScene"})
        cases.push_back({menu,
                         {{"none", {}},
                          {"settings", {"OpenSettings"}},
                          {"credits", {"OpenCredits"}},
                          {"help", {"Help"}},
                          {"environment", {"Environment"}},
                          {"city", {"City"}},
                          {"radio", {"Radio"}}}});
    for (const char* city :
         {"Scene_Morning", "Scene_Afternoon", "Scene_Clear weather", "Scene_Rainy", "scene_overcast"})
        cases.push_back({city, CityPanels(), 4.5f});
    return cases;
}

using Key = std::tuple<std::string, std::string, std::string, std::string, std::string>;

std::string Line(const Key& k) {
    std::ostringstream out;
    out << "    {\"" << std::get<0>(k) << "\", \"" << std::get<1>(k) << "\", \"" << std::get<2>(k) << "\", \""
        << std::get<3>(k) << "\", \"" << std::get<4>(k) << "\"},";
    return out.str();
}

TEST(LayoutEverySize, EveryRegisteredSceneIsChecked) {
    Engine engine;
    RegisterGame(engine);
    std::set<std::string> checked;
    for (const SceneCase& c : Cases()) checked.insert(c.scene);
    for (const auto& [name, entry] : engine.scenes().entries()) EXPECT_TRUE(checked.count(name)) << name;
}

TEST(LayoutEverySize, EveryScenePanelAndSizeFailsOnlyAsListed) {
    std::set<Key> found;
    std::map<Key, std::string> details;
    for (const SceneCase& c : Cases()) {
        for (const Panel& panel : c.panels) {
            Engine engine;
            RegisterGame(engine);
            engine.LoadScene(c.scene);
            engine.RunFrames(static_cast<int>(c.settle * 60), kDt);
            for (const char* name : panel.clicks) {
                // Clicked as the button itself, so a panel opens even where its opener is covered
                // (which the scene's own check reports).
                SceneObject* opener = engine.Find(name);
                ASSERT_TRUE(opener) << c.scene << ": no button " << name << " to open " << panel.name;
                ClickObject(*opener);
                engine.RunFrames(30, kDt);
            }
            ASSERT_EQ(engine.ActiveSceneName(), c.scene) << panel.name;
            for (const Size& size : kSizes)
                for (const LayoutProblem& p : CheckLayout(engine, size.window)) {
                    Key k{c.scene, panel.name, size.name, p.control, p.reason};
                    if (found.insert(k).second) details[k] = p.detail;
                }
        }
    }

    std::set<Key> listed;
    for (const KnownLayoutFailure& f : kKnownLayoutFailures)
        listed.insert({f.scene, f.panel, f.size, f.control, f.reason});
    std::vector<std::string> gone, added;
    for (const Key& k : listed)
        if (!found.count(k)) gone.push_back(Line(k));
    for (const Key& k : found)
        if (!listed.count(k)) added.push_back(Line(k) + "  // " + details[k]);

    std::ostringstream report;
    report << found.size() << " layout failures (" << listed.size() << " listed)\n";
    for (const Key& k : found) report << Line(k) << "  // " << details[k] << '\n';
    std::cout << report.str();
    EXPECT_TRUE(gone.empty()) << "fixed, take these lines out of tests/content/layout_known_failures.h:\n"
                              << [&] {
                                     std::string s;
                                     for (const auto& l : gone) s += l + "\n";
                                     return s;
                                 }();
    EXPECT_TRUE(added.empty()) << "new layout failures:\n"
                               << [&] {
                                      std::string s;
                                      for (const auto& l : added) s += l + "\n";
                                      return s;
                                  }();
}

}  // namespace
}  // namespace carpark
