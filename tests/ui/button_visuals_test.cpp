/*
 * Tests three UI behaviours through a real Engine: a toggle that hides a group of images and
 * labels by their alpha, a row of buttons of which one is selected, and a scrolling background
 * texture. The toggle and the selector are called directly and checked right after the call, while
 * the parallax needs frames to move. The fixtures build their objects inside the engine and keep
 * references to the components, so those references are good only while the engine lives.
 */
#include <gtest/gtest.h>

#include "ui/button_selector.h"
#include "ui/image_transparency_toggle.h"
#include "ui/parallax.h"

namespace carpark {
namespace {

// An eighth of a second is exact in binary, so sums of frame times carry no rounding error.
constexpr float kDt = 0.125f;

// The engine must stay the first member: members are initialised in declaration order, and the
// references below are created from it.
struct TransparencyTest : ::testing::Test {
    Engine engine;
    Image& speedo = engine.CreateObject("Speedo").Add<Image>();
    Image& map = engine.CreateObject("Map").Add<Image>();
    TextLabel& label = engine.CreateObject("Label").Add<TextLabel>();
    StyledLabel& styled = engine.CreateObject("Styled").Add<StyledLabel>();
    ImageTransparencyToggle& hud = engine.CreateObject("HUD").Add<ImageTransparencyToggle>();

    TransparencyTest() {
        // The current alpha of 0.3 differs from the configured 0.8 below, which lets the tests
        // tell a restore of the old value from a return to the configured one.
        speedo.color = {1, 0.5f, 0.25f, 0.3f};
        label.color.a = 0.6f;
        // The null entries sit between and after the real ones, so a toggle that stopped at the
        // first gap would miss the map.
        hud.images = {{speedo, 0.8f}, {nullptr, 0.5f}, {map, 1}};
        hud.texts = {{label, styled, 0.9f}, {nullptr, nullptr, 1}};
    }
};

TEST_F(TransparencyTest, HidingAndShowingGivesBackTheConfiguredAlphaAndOnlyTheAlpha) {
    hud.ToggleTransparency();
    EXPECT_TRUE(hud.isTransparent);
    EXPECT_EQ(speedo.color.a, 0);
    EXPECT_EQ(map.color.a, 0);
    EXPECT_EQ(label.color.a, 0);
    EXPECT_EQ(styled.color.a, 0);

    hud.ToggleTransparency();
    EXPECT_FALSE(hud.isTransparent);
    EXPECT_EQ(speedo.color, (Color{1, 0.5f, 0.25f, 0.8f}));  // not the 0.3 it had
    EXPECT_EQ(map.color.a, 1);
    EXPECT_EQ(label.color.a, 0.9f);
    EXPECT_EQ(styled.color.a, 0.9f);
}

// Covers both starting states: called while shown it still applies the configured alphas, and
// called while hidden it brings them back. The last toggle hides, which proves the state flag was
// left in step.
TEST_F(TransparencyTest, OriginalAlwaysEndsShown) {
    hud.OriginalToggle();  // while shown
    EXPECT_FALSE(hud.isTransparent);
    EXPECT_EQ(speedo.color.a, 0.8f);
    hud.ToggleTransparency();
    hud.OriginalToggle();
    EXPECT_FALSE(hud.isTransparent);
    EXPECT_EQ(styled.color.a, 0.9f);
    hud.ToggleTransparency();  // hides again
    EXPECT_EQ(map.color.a, 0);
}

struct SelectorTest : ::testing::Test {
    Engine engine;
    Button* tabs[3];
    Image* images[3];
    ButtonSelector& selector = engine.CreateObject("Tabs").Add<ButtonSelector>();

    SelectorTest() {
        for (int i = 0; i < 3; ++i) {
            SceneObject& o = engine.CreateObject("Tab" + std::to_string(i));
            images[i] = &o.Add<Image>();
            tabs[i] = &o.Add<Button>();
            selector.buttons.emplace_back(tabs[i]);
        }
        // The first frame must run before the tests look at the row, since the starting selection
        // is expected only after it.
        engine.Frame(kDt);
    }
    // Selected means not interactable's opposite: the chosen tab is the one that stays
    // interactable and fully white, the others are half transparent. Passing -1 matches no tab and
    // so expects all three disabled.
    void ExpectSelected(int selected) {
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(tabs[i]->interactable, i == selected);
            EXPECT_EQ(images[i]->color, i == selected ? Color::White() : (Color{1, 1, 1, 0.5f}));
        }
    }
};

TEST_F(SelectorTest, TheFirstButtonStartsSelectedAndOnlyACallFromOutsideMovesTheSelection) {
    ExpectSelected(0);
    tabs[1]->Click();  // not interactable: no effect
    ExpectSelected(0);
    tabs[0]->Click();
    ExpectSelected(0);
    selector.OnButtonClicked(2);
    ExpectSelected(2);
    tabs[2]->Click();
    ExpectSelected(2);
}

TEST_F(SelectorTest, AnIndexOutsideTheRowDisablesEveryButton) {
    // These are the nearest indices on either side of the valid range 0 to 2.
    for (int index : {-1, 3}) {
        selector.OnButtonClicked(index);
        ExpectSelected(-1);
    }
}

TEST(Parallax, ScrollsWithScaledTimeFromItsStartAndMovesEveryImageOfTheMaterial) {
    Engine engine;
    MaterialRef sky = MakeMaterial("Sky", Color::White(), "UI/Default");
    SceneObject& background = engine.CreateObject("Background");
    background.Add<Image>().material = sky;
    Image& twin = engine.CreateObject("Twin").Add<Image>();
    twin.material = sky;
    auto& parallax = background.Add<Parallax>();
    // Four frames of 0.125 s make 0.5 s, and at 0.5 widths per second that gives an offset of
    // 0.25.
    engine.RunFrames(4, kDt);
    EXPECT_FLOAT_EQ(sky->mainTextureOffset.x, 0.25f);  // half a width per second by default
    EXPECT_EQ(sky->mainTextureOffset.y, 0);

    engine.time.timeScale = 0;
    engine.RunFrames(4, kDt);
    EXPECT_FLOAT_EQ(sky->mainTextureOffset.x, 0.25f);

    // With speed 0 the elapsed time drops out and the offset is just the start value. The twin
    // reads the same number because both images hold the same material.
    parallax.start = 0.25f;
    parallax.speed = 0;
    engine.Frame(kDt);
    EXPECT_FLOAT_EQ(twin.material->mainTextureOffset.x, 0.25f);
    EXPECT_EQ(parallax.offset, (Vector2{0.25f, 0}));
}

}  // namespace
}  // namespace carpark
