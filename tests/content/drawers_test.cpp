#include "content/drawers.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace carpark {
namespace {

// The button of the open drawer is lit and the others are not, the face's alpha left alone; a
// face that is replaced passes the colour on to the one that takes its place.
TEST(DrawersTest, TheOpenDrawersButtonIsLitOnWhicheverFaceItHasNow) {
    Engine engine;
    const Color shut{0.2f, 0.2f, 0.2f, 1}, open{0.9f, 0.6f, 0.1f, 1};
    Drawers& drawers = engine.CreateObject("Drawers").Add<Drawers>();
    drawers.shutColor = shut;
    drawers.openColor = open;
    Image* faces[2];
    for (int i = 0; i < 2; ++i) {
        SceneObject& b = engine.CreateObject("Button" + std::to_string(i));
        faces[i] = &b.Add<Image>();
        faces[i]->color.a = 0.5f;
        SceneObject& panel = engine.CreateObject("Panel" + std::to_string(i));
        panel.SetActive(false);
        drawers.drawers.push_back({b.Add<Button>(), panel});
    }
    auto rgb = [](const Image* face) { return Color{face->color.r, face->color.g, face->color.b, 1}; };

    engine.Frame(0.02f);
    EXPECT_EQ(rgb(faces[0]), shut);
    EXPECT_EQ(rgb(faces[1]), shut);

    drawers.Toggle(1);
    engine.Frame(0.02f);
    EXPECT_EQ(rgb(faces[0]), shut);
    EXPECT_EQ(rgb(faces[1]), open);
    EXPECT_EQ(faces[1]->color.a, 0.5f);

    // The second button's face is replaced while its drawer is open.
    SceneObject& second = faces[1]->object();
    engine.Destroy(*faces[1]);
    faces[1] = &second.Add<Image>();
    engine.Frame(0.02f);
    EXPECT_EQ(rgb(faces[1]), open);
    drawers.Toggle(0);
    engine.Frame(0.02f);
    EXPECT_EQ(rgb(faces[0]), open);
    EXPECT_EQ(rgb(faces[1]), shut);
}

}  // namespace
}  // namespace carpark
