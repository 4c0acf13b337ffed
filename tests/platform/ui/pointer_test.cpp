/*
 * Sends clicks, enters and leaves straight to one object and checks which of its components hear
 * them and in what order. Listeners and button callbacks append to one shared event list, so their
 * relative order can be compared. No layout or hit testing takes part, because the target is
 * passed in directly.
 */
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

    // Sets out before an event can arrive, since the handlers write through it without a check.
    // The order of calls is the order of components on the target.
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
    AddListener("off").SetEnabled(false);
    AddListener("last");

    ClickObject(target);
    EXPECT_EQ(events, (std::vector<std::string>{"first:click0", "button", "last:click0"}));
    // The toggle writes nothing to the list, so its state shows that the click reached it.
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
    // Restored before the canvas is deactivated, so that each condition has to block the events by
    // itself.
    group.blocksRaycasts = true;

    canvas.SetActive(false);
    ClickObject(target);
    PointerExit(target);
    canvas.SetActive(true);
    EXPECT_TRUE(events.empty());

    // With both conditions lifted the same listener hears the events, so the empty list above was
    // not due to a broken setup.
    PointerEnter(target);
    PointerExit(target);
    EXPECT_EQ(events, (std::vector<std::string>{"l:enter", "l:leave"}));
}

}  // namespace
}  // namespace carpark
