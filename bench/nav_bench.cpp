// The navigation mesh of the parking scene: one bake of its busiest course, and one route query
// across it from the spawn point to the parking spot, as the route line asks every frame. The
// city's: one bake of its streets for the police cars, and one route query from corner to corner
// of its outer road, round the blocks, as a police car asks every second.
#include <benchmark/benchmark.h>

#include "content/game.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_scene_settings.h"
#include "platform/nav/nav_system.h"
#include "platform/store/settings_store.h"

namespace carpark {
namespace {

// The parking scene on the multi-storey course, run until its course is shown.
struct CourseScene {
    Engine engine;
    CourseScene() {
        RegisterGame(engine);
        engine.prefs().SetInt("LevelID", 2);
        engine.LoadScene("Day_Scene");
        engine.RunFrames(3, 1.0f / 60);
    }
};

void NavBakeCourse(benchmark::State& state) {
    CourseScene scene;
    const NavBakeSettings settings = scene.engine.System<NavSystem>().settings;  // fitted to the car
    NavGeometry geometry = NavGeometry::FromScene(scene.engine, settings.maxSlope);
    int polygons = 0;
    for (auto _ : state) {
        auto mesh = NavMesh::Bake(geometry, settings, nullptr);
        polygons = mesh ? mesh->polygonCount() : 0;
        benchmark::DoNotOptimize(mesh.get());
    }
    state.counters["polygons"] = polygons;
    state.counters["triangles"] = geometry.triangleCount();
}
BENCHMARK(NavBakeCourse)->Unit(benchmark::kMillisecond);

void NavPathQuery(benchmark::State& state) {
    CourseScene scene;
    const NavMesh* mesh = scene.engine.System<NavSystem>().Mesh();
    if (!mesh) return state.SkipWithError("no navigation mesh");
    std::vector<Vector3> corners;
    const SceneObject* target = scene.engine.FindWithTag("Target");
    if (!target) return state.SkipWithError("no parking spot");
    const Vector3 spawn{0, 0.1f, -24}, spot = target->transform().Position();
    for (auto _ : state) {
        bool found = mesh->FindPath(spawn, spot, corners);
        benchmark::DoNotOptimize(found);
    }
    state.counters["corners"] = static_cast<double>(corners.size());
}
BENCHMARK(NavPathQuery)->Unit(benchmark::kMicrosecond);

// The city as the player first sees it, its police cars started.
struct CityScene {
    Engine engine;
    CityScene() {
        RegisterGame(engine);
        engine.LoadScene("Scene_Afternoon");
        engine.RunFrames(3, 1.0f / 60);
    }
    NavBakeSettings Settings() const {
        const NavSceneSettings* own = engine.FindFirst<NavSceneSettings>();
        return own ? own->settings : NavBakeSettings{};
    }
};

void NavBakeCity(benchmark::State& state) {
    CityScene scene;
    NavBakeSettings settings = scene.Settings();
    NavGeometry geometry = NavGeometry::FromScene(scene.engine, settings.maxSlope);
    int polygons = 0;
    for (auto _ : state) {
        auto mesh = NavMesh::Bake(geometry, settings, nullptr);
        polygons = mesh ? mesh->polygonCount() : 0;
        benchmark::DoNotOptimize(mesh.get());
    }
    if (polygons == 0) state.SkipWithError("the city's mesh did not bake");
    state.counters["polygons"] = polygons;
    state.counters["triangles"] = geometry.triangleCount();
}
BENCHMARK(NavBakeCity)->Unit(benchmark::kMillisecond);

void NavPathQueryCity(benchmark::State& state) {
    CityScene scene;
    const NavMesh* mesh = scene.engine.System<NavSystem>().Mesh();
    if (!mesh) return state.SkipWithError("no navigation mesh");
    std::vector<Vector3> corners;
    // Opposite corners of the outer road, with the blocks and the plaza between them.
    const Vector3 from{-81, 0, -81}, to{81, 0, 81}, reach{8, 2, 8};
    bool found = false;
    for (auto _ : state) {
        found = mesh->FindPath(from, to, reach, corners);
        benchmark::DoNotOptimize(found);
    }
    if (!found) state.SkipWithError("no route across the city");
    state.counters["corners"] = static_cast<double>(corners.size());
}
BENCHMARK(NavPathQueryCity)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace carpark
