// The main camera is asked for every frame and kept between changes of the scene: every change
// that can make another camera the main one must reach the answer at once.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

// The cases run in order on one scene, and each starts from the state the one before left, so a
// row cannot be moved or dropped without checking the rows after it.
TEST(MainCamera, FollowsEveryChangeThatMakesAnotherCameraTheMainOne) {
    Engine engine;
    EXPECT_EQ(Camera::Main(engine), nullptr);
    SceneObject& a = engine.CreateObject("a").Tagged("MainCamera");
    Camera& first = a.Add<Camera>();
    SceneObject& b = engine.CreateObject("b").Tagged("MainCamera");
    Camera& second = b.Add<Camera>();
    SceneObject& c = engine.CreateObject("c");
    Camera& untagged = c.Add<Camera>();
    // Filled in by a late case, which is why the table holds functions giving the expected camera:
    // a pointer stored here would still be null.
    Camera* made = nullptr;
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<Camera*()> main;
    } cases[] = {
        {"the first tagged one", [] {}, [&] { return &first; }},
        {"the first disabled", [&] { first.SetEnabled(false); }, [&] { return &second; }},
        {"enabled again", [&] { first.SetEnabled(true); }, [&] { return &first; }},
        {"its object hidden", [&] { a.SetActive(false); }, [&] { return &second; }},
        {"shown again", [&] { a.SetActive(true); }, [&] { return &first; }},
        {"untagged", [&] { a.SetTag("Untagged"); }, [&] { return &second; }},
        {"the second untagged too", [&] { b.SetTag("Untagged"); }, [] { return nullptr; }},
        {"another tagged", [&] { c.SetTag("MainCamera"); }, [&] { return &untagged; }},
        {"its camera destroyed", [&] { engine.Destroy(untagged); }, [] { return nullptr; }},
        {"a camera added to it",
         [&] {
             // The last answer given was null, so the camera added next must displace a remembered
             // "none", not just another camera.
             engine.Frame(kDt);
             made = &c.Add<Camera>();
         },
         [&] { return made; }},
        {"its object destroyed", [&] { engine.Destroy(c); }, [] { return nullptr; }},
    };
    for (const Case& k : cases) {
        k.change();
        // Asked before any frame runs, so an answer refreshed only once per frame would fail here;
        // the second check shows that a frame does not undo the change.
        EXPECT_EQ(Camera::Main(engine), k.main()) << k.what;
        engine.Frame(kDt);
        EXPECT_EQ(Camera::Main(engine), k.main()) << k.what << ", a frame later";
    }
}

// A scene's build asks for its camera before the build is over.
TEST(MainCamera, IsFoundWhileTheSceneIsStillBeingBuilt) {
    Engine engine;
    Camera* seen = nullptr;
    Camera* built = nullptr;
    // The builder runs when the scene loads and asks right after adding the camera, so the lookup
    // cannot wait for the load to finish.
    engine.scenes().Register("S", [&](SceneBuilder& s) {
        built = &s.Object("cam").Tagged("MainCamera").Add<Camera>();
        seen = Camera::Main(s.engine());
    });
    engine.LoadScene("S");
    engine.Frame(kDt);
    // Without this check two null pointers would satisfy the next one, and a builder that never
    // ran would pass.
    EXPECT_NE(built, nullptr);
    EXPECT_EQ(seen, built);
    EXPECT_EQ(Camera::Main(engine), built);
}

}  // namespace
}  // namespace carpark
