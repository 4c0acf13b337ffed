/*
 * Asks which widget a window point reaches, and whether a player could click a given button, as
 * covers, groups and canvases change around it. The fixture builds a button with a caption under a
 * menu, plus a full-size panel that starts inactive. The panel is created after the menu, so it is
 * drawn over the button once a test activates it. All points are in window pixels at the reference
 * resolution, with y down.
 */
#include "platform/ui/hit_test.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"

namespace carpark {
namespace {

struct HitTest : ::testing::Test {
    Engine engine;
    SceneObject& canvas = engine.CreateObject("Canvas");
    SceneObject& menu = engine.CreateObject("Menu", &canvas);
    SceneObject& buyObject = engine.CreateObject("Buy", &menu);
    Button& buy = buyObject.Add<Button>();
    SceneObject& panel = engine.CreateObject("LoadingPanel", &canvas);

    HitTest() {
        canvas.Add<Canvas>();
        FillParent(canvas);
        FillParent(menu);
        // The bottom edge sits 20 above the window's bottom at y 700; half the height of 60
        // further up gives 670, and x spans 540 to 740.
        LayOut(buyObject, anchor::Bottom, {0, 20}, {200, 60});  // centre (640, 670)
        auto& caption = engine.CreateObject("Text", &buyObject);
        caption.Add<TextLabel>();
        FillParent(caption);
        panel.Add<Image>();
        FillParent(panel);
        panel.SetActive(false);
    }
    SceneObject* At(Vector2 p) { return WidgetAt(engine, p, kReferenceResolution); }
};

TEST_F(HitTest, AButtonIsReachedAtItsCentreThroughItsCaptionUntilAPanelCoversIt) {
    EXPECT_EQ(At({640, 670}), &buyObject);
    EXPECT_EQ(At({640, 100}), nullptr);  // empty canvas catches nothing
    EXPECT_TRUE(PlayerCanClick(engine, buyObject));

    panel.SetActive(true);
    // The panel is hit first and has no button to pass the click to, so the answer is null and not
    // the button beneath.
    EXPECT_EQ(At({640, 670}), nullptr);
    EXPECT_FALSE(PlayerCanClick(engine, buyObject));

    // A panel whose group lets pointers through blocks nothing; one that is merely not
    // interactable still catches them.
    auto& group = panel.Add<CanvasGroup>();
    group.blocksRaycasts = false;
    EXPECT_TRUE(PlayerCanClick(engine, buyObject));
    group.blocksRaycasts = true;
    group.interactable = false;
    EXPECT_FALSE(PlayerCanClick(engine, buyObject));
}

TEST_F(HitTest, AWidgetThatDoesNotReactTakesTheClickAndGivesNothing) {
    auto& group = menu.Add<CanvasGroup>();
    group.interactable = false;
    // Null here also means that the click does not fall through to something behind the widget.
    EXPECT_EQ(At({640, 670}), nullptr);
    group.interactable = true;
    buy.interactable = false;
    EXPECT_EQ(At({640, 670}), nullptr);
    buy.interactable = true;

    // An icon inside the button passes the click on to the button.
    auto& icon = engine.CreateObject("Icon", &buyObject);
    icon.Add<Image>();
    LayOut(icon, anchor::Left, {0, 0}, {40, 40});
    // The icon covers x 540 to 580 at the button's left edge, so x 560 is its centre and the hit
    // has to climb to the parent.
    EXPECT_EQ(At({560, 670}), &buyObject);
}

TEST_F(HitTest, OnlyWidgetsWithACentreInTheWindowAndARectangleCanBeMissed) {
    // The button's bottom edge is now at y 920 and its centre at 890, past the window height of
    // 720.
    LayOut(buyObject, anchor::Bottom, {0, -200}, {200, 60});  // below the window
    EXPECT_FALSE(PlayerCanClick(engine, buyObject));
    // Without a rectangle an object has no place to be covered in: taken as clickable.
    auto& loose = engine.CreateObject("Loose");
    loose.Add<Button>();
    panel.SetActive(true);
    EXPECT_TRUE(PlayerCanClick(engine, loose));
}

TEST_F(HitTest, ACanvasDrawnLaterCoversAnEarlierOneUnlessItSortsBelow) {
    auto& overlay = engine.CreateObject("Overlay");
    Canvas& c = overlay.Add<Canvas>();
    FillParent(overlay);
    auto& shade = engine.CreateObject("Shade", &overlay);
    shade.Add<Image>();
    FillParent(shade);
    // Both canvases still have the default sorting order, so the one created later is on top.
    EXPECT_FALSE(PlayerCanClick(engine, buyObject));
    c.sortingOrder = -1;
    EXPECT_TRUE(PlayerCanClick(engine, buyObject));
}

}  // namespace
}  // namespace carpark
