// No frame of a started scene allocates: the menu, the garage, the shop, the course and the city,
// their player car driving, and the city with the chase on, each count the heap allocations of 100
// frames. Its own test binary, because it replaces the global operator new to count.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "content/game.h"
#include "platform/core/engine.h"
#include "police/player_wanted_toggle.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* Allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

// Every form that pairs with a plain delete, so that the sanitizers see matching pairs.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace carpark {
namespace {

constexpr float kDt = 1.0f / 60.0f;

long AllocationsOf100Frames(Engine& engine) {
    allocations = 0;
    counting = true;
    engine.RunFrames(100, kDt);
    counting = false;
    return allocations;
}

struct FrameAllocations : ::testing::TestWithParam<std::string> {};

// Started: the car spawned, the route baked for it, the follower made, the lists grown. Then the
// player drives off (the route is searched again as the car moves).
void Start(Engine& engine, const std::string& scene) {
    RegisterGame(engine);
    engine.LoadScene(scene);
    engine.RunFrames(300, kDt);
    engine.input.SetAxis("Vertical", 1);
}

TEST_P(FrameAllocations, NoneIn100FramesOnceStarted) {
    Engine engine;
    Start(engine, GetParam());
    EXPECT_EQ(AllocationsOf100Frames(engine), 0) << GetParam();
}

// The menu's connectivity check starts a fade every five seconds, inside the counted frames.
INSTANTIATE_TEST_SUITE_P(Scenes, FrameAllocations,
                         ::testing::Values("MainMenu", "Garage", "Shop", "Day_Scene", "Scene_Morning"),
                         [](const auto& info) { return info.param; });

// The city with the police after the car.
TEST(FrameAllocationsChase, NoneIn100FramesOfAChase) {
    Engine engine;
    Start(engine, "Scene_Morning");
    PlayerWantedToggle::SetWanted(engine, true);
    engine.RunFrames(60, kDt);
    EXPECT_EQ(AllocationsOf100Frames(engine), 0);
    PlayerWantedToggle::SetWanted(engine, false);
}

// Objects destroyed every frame: the end of the frame that frees them needs no heap of its own
// once its lists have grown.
struct Hooked : Behaviour {
    int frames = 0;
    void OnFrame() override { ++frames; }
};

TEST(FrameAllocationsDestroying, NoneInFramesThatOnlyDestroy) {
    Engine engine;
    std::vector<SceneObject*> made;
    for (int i = 0; i < 120; ++i) {
        SceneObject& o = engine.CreateObject("Crate");
        o.Add<Hooked>();
        engine.CreateObject("Child", &o);
        made.push_back(&o);
    }
    engine.Frame(kDt);
    auto destroyFrame = [&] {
        for (int k = 0; k < 10; ++k) {
            engine.Destroy(*made.back());
            made.pop_back();
        }
        engine.Frame(kDt);
    };
    destroyFrame();  // the lists grow over the first two
    destroyFrame();
    allocations = 0;
    counting = true;
    for (int f = 0; f < 10; ++f) destroyFrame();
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

}  // namespace
}  // namespace carpark
