#include "platform/ui/pointer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/toggle.h"

namespace carpark {
namespace {

struct Listener : Behaviour {
    std::vector<std::string>* out = nullptr;
    std::string id;
    void OnPointerClicked(const PointerEvent& e) override { out->push_back(id + ":click" + std::to_string(e.button)); }
    void OnPointerEntered(const PointerEvent&) override { out->push_back(id + ":enter"); }
    void OnPointerLeft(const PointerEvent&) override { out->push_back(id + ":leave"); }
};

struct PointerTest : ::testing::Test {
    Engine engine;
    std::vector<std::string> events;
    SceneObject& canvas = engine.CreateObject("Canvas");
    SceneObject& target = engine.CreateObject("Target", &canvas);

    Listener& AddListener(std::string id) {
        auto& l = target.Add<Listener>();
        l.out = &events;
        l.id = std::move(id);
        return l;
    }
};

TEST_F(PointerTest, ClickVisitsComponentsInOrderAndOnlyTheActiveOnes) {
    AddListener("first");
    auto& button = target.Add<Button>();
    button.onClick.AddListener([&] { events.push_back("button"); });
    auto& toggle = target.Add<Toggle>();
    AddListener("off").enabled = false;
    AddListener("last");

    ClickObject(target);
    EXPECT_EQ(events, (std::vector<std::string>{"first:click0", "button", "last:click0"}));
    EXPECT_TRUE(toggle.isOn());

    // A secondary click reaches the behaviours but presses no widget.
    events.clear();
    ClickObject(target, PointerEvent{{10, 20}, 1});
    EXPECT_EQ(events, (std::vector<std::string>{"first:click1", "last:click1"}));
    EXPECT_TRUE(toggle.isOn());
}

TEST_F(PointerTest, NothingReachesAnInactiveObjectOrOneUnderAGroupThatLetsPointersThrough) {
    AddListener("l");
    auto& button = target.Add<Button>();
    button.onClick.AddListener([&] { events.push_back("button"); });

    auto& group = canvas.Add<CanvasGroup>();
    group.blocksRaycasts = false;
    ClickObject(target);
    PointerEnter(target);
    group.blocksRaycasts = true;

    canvas.SetActive(false);
    ClickObject(target);
    PointerExit(target);
    canvas.SetActive(true);
    EXPECT_TRUE(events.empty());

    PointerEnter(target);
    PointerExit(target);
    EXPECT_EQ(events, (std::vector<std::string>{"l:enter", "l:leave"}));
}

// Canvas > [Menu > Target, Cover > Inside, After]: a shown cover with a blocking group takes the
// pointer from what is drawn before it, and from nothing drawn after it or inside it.
TEST_F(PointerTest, AShownPanelWithABlockingGroupCoversWhatIsDrawnBeforeIt) {
    auto& menu = engine.CreateObject("Menu", &canvas);
    target.transform().SetParent(&menu.transform());
    auto& cover = engine.CreateObject("Cover", &canvas);
    auto& inside = engine.CreateObject("Inside", &cover);
    auto& after = engine.CreateObject("After", &canvas);
    int clicks = 0;
    for (SceneObject* o : {&menu, &target, &inside, &after})
        o->Add<Button>().onClick.AddListener([&] { ++clicks; });
    auto& group = cover.Add<CanvasGroup>();
    auto reached = [&](SceneObject& o) {
        clicks = 0;
        ClickObject(o);
        return clicks == 1;
    };

    EXPECT_FALSE(reached(target));
    EXPECT_FALSE(reached(menu));
    EXPECT_TRUE(reached(inside));
    EXPECT_TRUE(reached(after));
    EXPECT_TRUE(CoveredByGroup(target));
    EXPECT_FALSE(CoveredByGroup(after));

    // A hidden cover, a disabled group and one that lets pointers through cover nothing.
    cover.SetActive(false);
    EXPECT_TRUE(reached(target));
    cover.SetActive(true);
    group.enabled = false;
    EXPECT_TRUE(reached(target));
    group.enabled = true;
    group.blocksRaycasts = false;
    EXPECT_TRUE(reached(target));
}

}  // namespace
}  // namespace carpark
