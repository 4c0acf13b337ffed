/*
 * Checks how anchors, pivot, position and size become a rectangle in window pixels, and in which
 * order interface objects are drawn. Layout values have y up while window rectangles have y down
 * from the top left, so expected y values are flipped. Child rectangles are built from the
 * parent's, then the canvas scale maps reference pixels to the window. Each test starts with a
 * fresh canvas that fills the window.
 */
#include "platform/ui/layout.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace carpark {
namespace {

void ExpectRect(const std::optional<Rect>& r, Rect want, const std::string& what) {
    // The assertion leaves only this helper when there is no rectangle, which keeps the lines
    // below from reading an empty optional; the calling test goes on.
    ASSERT_TRUE(r) << what;
    EXPECT_NEAR(r->x, want.x, 1e-3) << what;
    EXPECT_NEAR(r->y, want.y, 1e-3) << what;
    EXPECT_NEAR(r->width, want.width, 1e-3) << what;
    EXPECT_NEAR(r->height, want.height, 1e-3) << what;
}

struct LayoutTest : ::testing::Test {
    Engine engine;
    SceneObject& canvasObject = engine.CreateObject("Canvas");
    Canvas& canvas = canvasObject.Add<Canvas>();
    LayoutTest() { canvasObject.Add<RectTransform>(); }

    RectTransform& Widget(const std::string& name, SceneObject& parent) {
        return engine.CreateObject(name, &parent).Add<RectTransform>();
    }
};

TEST_F(LayoutTest, AnchorsPivotPositionAndSizeGiveTheWindowRectangle) {
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Rect want;  // window pixels from the top left at 1280x720
    };
    // Where the anchors are apart, size is added to the span between them. For the bottom bar the
    // width is 1280 - 40 = 1240, centred on x 640, so it starts at 20; its bottom edge is at 720 -
    // 20 = 700 and its top at 640. For the inside-out case the left edge still uses the negative
    // width, 640 + 5 = 645, and only the resulting width is held at 0.
    const Case cases[] = {
        {"centred", anchor::Center, anchor::Center, anchor::Center, {0, 0}, {200, 100}, {540, 310, 200, 100}},
        {"top right corner, 20 in",
         anchor::TopRight,
         anchor::TopRight,
         anchor::TopRight,
         {-20, -20},
         {200, 80},
         {1060, 20, 200, 80}},
        {"bottom left corner, y up",
         anchor::BottomLeft,
         anchor::BottomLeft,
         anchor::BottomLeft,
         {10, 10},
         {100, 50},
         {10, 660, 100, 50}},
        {"pivot top left at the centre",
         anchor::Center,
         anchor::Center,
         anchor::TopLeft,
         {0, 0},
         {100, 100},
         {640, 360, 100, 100}},
        {"stretched over the parent",
         anchor::BottomLeft,
         anchor::TopRight,
         anchor::Center,
         {0, 0},
         {0, 0},
         {0, 0, 1280, 720}},
        {"bottom bar, 20 in on the sides",
         anchor::BottomLeft,
         anchor::BottomRight,
         anchor::Bottom,
         {0, 20},
         {-40, 60},
         {20, 640, 1240, 60}},
        {"middle quarter by anchors",
         {0.25f, 0.25f},
         {0.75f, 0.75f},
         anchor::Center,
         {0, 0},
         {0, 0},
         {320, 180, 640, 360}},
        {"inside out covers nothing",
         anchor::Center,
         anchor::Center,
         anchor::Center,
         {0, 0},
         {-10, 20},
         {645, 350, 0, 20}},
    };
    for (const Case& c : cases) {
        RectTransform& rt = Widget(c.what, canvasObject);
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.position;
        rt.sizeDelta = c.size;
        ExpectRect(WindowRect(rt.object(), kReferenceResolution), c.want, c.what);
    }
    ExpectRect(WindowRect(canvasObject, kReferenceResolution), {0, 0, 1280, 720}, "the canvas");
    // An object with no RectTransform yields no rectangle at all, which differs from an empty one.
    EXPECT_FALSE(WindowRect(engine.CreateObject("NotInterface"), kReferenceResolution));
}

TEST_F(LayoutTest, ChildrenAreLaidOutInTheirParentAndFollowItsTransform) {
    auto& panel = Widget("Panel", canvasObject).object();
    LayOut(panel, anchor::TopRight, {-20, -20}, {200, 80});
    auto& inner = Widget("Inner", panel).object();
    // The panel is at (1060,20) with size 200x80; an inset of 10 on each side moves the corner by
    // 10 and takes 20 off both dimensions.
    FillParent(inner, 10);
    ExpectRect(WindowRect(inner, kReferenceResolution), {1070, 30, 180, 60}, "filled with an inset");
    EXPECT_EQ(RectText(inner), "rect=(1070,30,180,60)");

    // A slide moves the local position (y up) and a grow scales about the pivot, children included.
    LayOut(panel, anchor::Center, {0, 0}, {200, 100});
    // The centred panel starts at y 310, and a local y of -100 moves it down the window to 410.
    panel.transform().SetLocalPosition({0, -100, 0});
    ExpectRect(WindowRect(panel, kReferenceResolution), {540, 410, 200, 100}, "slid down");
    // The pivot stays at (640,460) while the size halves, which puts the corner at (590,435). The
    // child's inset shrinks too, from 10 to 5 pixels.
    panel.transform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(WindowRect(panel, kReferenceResolution), {590, 435, 100, 50}, "half size");
    ExpectRect(WindowRect(inner, kReferenceResolution), {595, 440, 90, 40}, "child of the half-size panel");
    EXPECT_FLOAT_EQ(InterfaceScale(inner, kReferenceResolution), 0.5f);
}

TEST_F(LayoutTest, TheCanvasScalesItsReferenceToTheWindow) {
    auto& corner = Widget("Corner", canvasObject).object();
    LayOut(corner, anchor::TopRight, {-20, -20}, {200, 80});

    ExpectRect(WindowRect(corner, {2560, 1440}), {2120, 40, 400, 160}, "twice the reference");
    EXPECT_FLOAT_EQ(InterfaceScale(corner, {2560, 1440}), 2);

    canvas.matchWidthOrHeight = 1;  // height: a wider window gains reference pixels sideways
    // The scale is 720/720 = 1, so the canvas is 1600 reference pixels wide and the left edge is
    // 1600 - 20 - 200 = 1380.
    ExpectRect(WindowRect(corner, {1600, 720}), {1380, 20, 200, 80}, "match height");
    canvas.matchWidthOrHeight = 0;  // width
    // The scale is 1600/1280 = 1.25, which also stretches the margin to 25: 1600 - 25 - 250 =
    // 1325.
    ExpectRect(WindowRect(corner, {1600, 720}), {1325, 25, 250, 100}, "match width");
    canvas.matchWidthOrHeight = 0.5f;
    // Halfway is the geometric mean of the two ratios 1.25 and 1, about 1.118; a plain average
    // would give 1.125.
    EXPECT_NEAR(CanvasScaleFactor(canvas, {1600, 720}), std::sqrt(1.25f), 1e-5);
    EXPECT_EQ(CanvasScaleFactor(canvas, {0, 0}), 1);  // a minimised window keeps finite numbers
}

TEST_F(LayoutTest, DrawOrderIsCanvasOrderThenTheHierarchyOfActiveObjects) {
    auto& a = Widget("A", canvasObject).object();
    auto& a1 = Widget("A1", a).object();
    auto& b = Widget("B", canvasObject).object();
    Widget("Hidden", canvasObject).object().SetActive(false);
    // Created after B but as a child of A, so it must be drawn before B: the hierarchy decides,
    // not the order of creation.
    auto& a2 = Widget("A2", a).object();
    auto& overlayObject = engine.CreateObject("Overlay");
    overlayObject.Add<RectTransform>();
    Canvas& overlay = overlayObject.Add<Canvas>();

    using V = std::vector<SceneObject*>;
    // The canvas objects are part of the list themselves, each ahead of its children.
    EXPECT_EQ(InterfaceDrawOrder(engine), (V{&canvasObject, &a, &a1, &a2, &b, &overlayObject}));
    overlay.sortingOrder = -1;
    EXPECT_EQ(InterfaceDrawOrder(engine), (V{&overlayObject, &canvasObject, &a, &a1, &a2, &b}));
}

}  // namespace
}  // namespace carpark
