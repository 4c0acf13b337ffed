// A component kept for lookups every frame must be what a fresh lookup on the object would find.
#include "platform/core/kept_component.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

struct Part : Component {};
struct OtherPart : Component {};

TEST(KeptComponent, AgreesWithAFreshLookupAsComponentsComeAndGo) {
    Engine engine;
    SceneObject& a = engine.CreateObject("a");
    SceneObject& b = engine.CreateObject("b");
    KeptComponent<Part> kept;
    auto agrees = [&](const SceneObject& o, const char* what) {
        EXPECT_EQ(kept.On(o), o.Get<Part>()) << what;
        EXPECT_EQ(kept.On(o), o.Get<Part>()) << what << ", asked again";
    };
    agrees(a, "none yet");
    a.Add<OtherPart>();
    Part& first = a.Add<Part>();
    agrees(a, "one added");
    a.Add<Part>();
    agrees(a, "a second one comes after the first");
    engine.Destroy(first);
    agrees(a, "the first marked for destruction: the second");
    engine.Frame(kDt);
    agrees(a, "the first gone");
    b.Add<Part>();
    agrees(b, "asked about another object");
    agrees(a, "and back");
    engine.Destroy(a);
    engine.Frame(kDt);
    SceneObject& c = engine.CreateObject("c");  // may take the destroyed object's place in memory
    agrees(c, "a new object without one");
    c.Add<Part>();
    agrees(c, "the new object's own");
}

}  // namespace
}  // namespace carpark
