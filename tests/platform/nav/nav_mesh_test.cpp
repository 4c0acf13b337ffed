#include "platform/nav/nav_mesh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/nav/nav_carve.h"
#include "platform/nav/nav_geometry.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_path.h"
#include "platform/nav/nav_scene_settings.h"
#include "platform/nav/nav_system.h"
#include "platform/nav/nav_walkable.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace carpark {
namespace {

struct NavTest : ::testing::Test {
    Engine engine;

    SceneObject& Ground(Vector2 size = {40, 40}, Vector3 at = {}) {
        auto& g = engine.CreateObject("Ground");
        g.transform().SetPosition(at);
        g.Add<PlaneCollider>();
        g.Add<NavWalkable>().planeSize = size;
        return g;
    }
    SceneObject& Box(const std::string& name, Vector3 at, Vector3 size) {
        auto& o = engine.CreateObject(name);
        o.transform().SetPosition(at);
        auto& box = o.Add<BoxCollider>();
        box.SetSize(size);
        box.SetCenter({0, size.y / 2, 0});
        return o;
    }
    std::vector<Vector3> Path(Vector3 from, Vector3 to, bool* found = nullptr, Vector3 reach = {1, 1, 1}) {
        auto& o = engine.CreateObject("Agent");
        o.transform().SetPosition(from);
        NavMeshPath path;
        auto& agent = o.Add<NavMeshAgent>();
        agent.reach = reach;
        bool ok = agent.CalculatePath(to, path);
        if (found) *found = ok;
        engine.Destroy(o);
        return path.corners;
    }
};

// True when the segment's points, sampled finely, all keep out of the box grown by `margin`.
bool ClearOf(const std::vector<Vector3>& corners, Vector3 boxCenter, Vector3 halfSize, float margin) {
    for (size_t i = 0; i + 1 < corners.size(); ++i)
        for (int k = 0; k <= 100; ++k) {
            Vector3 p = LerpUnclamped(corners[i], corners[i + 1], k / 100.0f);
            if (std::fabs(p.x - boxCenter.x) < halfSize.x + margin &&
                std::fabs(p.z - boxCenter.z) < halfSize.z + margin)
                return false;
        }
    return true;
}

TEST_F(NavTest, RouteGoesRoundAWallWithTheAgentsRadiusClear) {
    Ground();
    Box("Wall", {0, 0, 0}, {20, 2, 1});
    bool found = false;
    auto corners = Path({0, 0, -8}, {0, 0, 8}, &found);
    ASSERT_TRUE(found);
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(corners.front().z, -8, 0.3f);
    EXPECT_NEAR(corners.back().z, 8, 0.3f);
    // Round one end of the wall, never through it, and the default half metre clear (less a voxel).
    EXPECT_GT(std::fabs(corners[1].x), 10.0f);
    EXPECT_TRUE(ClearOf(corners, {0, 0, 0}, {10, 1, 0.5f}, 0.3f));
    // An open line is one straight leg.
    EXPECT_EQ(Path({-5, 0, -8}, {5, 0, -8}).size(), 2u);
}

TEST_F(NavTest, NoPathOffTheMeshOrToAnUnreachableGoal) {
    Ground({20, 20});
    Ground({20, 20}, {40, 0, 0});  // an island
    bool found = true;
    struct Case {
        const char* what;
        Vector3 to;
    } cases[] = {
        {"far off the ground", {0, 0, 200}},
        {"high above it", {0, 30, 0}},
        {"on the island", {40, 0, 0}},
    };
    for (const Case& c : cases) {
        auto corners = Path({-5, 0, -5}, c.to, &found);
        EXPECT_FALSE(found) << c.what;
        EXPECT_TRUE(corners.empty()) << c.what;
    }
    // From off the mesh, too.
    Path({0, 0, 200}, {0, 0, 0}, &found);
    EXPECT_FALSE(found);
    // A goal a little off the edge is taken onto it.
    Path({0, 0, 0}, {0, 0, 10.3f}, &found);
    EXPECT_TRUE(found);
}

TEST_F(NavTest, OnlyStaticSolidsOfActiveObjectsAreCarved) {
    Ground();
    // A wall across the whole ground would cut it in two; each of these leaves the way open.
    Box("Trigger", {0, 0, 0}, {50, 2, 1}).Get<BoxCollider>()->SetTrigger(true);
    Box("Moving", {0, 0, 2}, {50, 2, 1}).Add<Rigidbody>().SetKinematic(true);
    Box("Hidden", {0, 0, 4}, {50, 2, 1}).SetActive(false);
    Box("Off", {0, 0, 6}, {50, 2, 1}).Get<BoxCollider>()->SetEnabled(false);
    bool found = false;
    auto corners = Path({0, 0, -10}, {0, 0, 10}, &found);
    EXPECT_TRUE(found);
    EXPECT_EQ(corners.size(), 2u);
    // A solid one across cuts it.
    Box("Cut", {0, 0, 8}, {50, 2, 1});
    engine.System<NavSystem>().Rebuild();
    Path({0, 0, -10}, {0, 0, 10}, &found);
    EXPECT_FALSE(found);
}

TEST_F(NavTest, CarvedAreasBlockWithTheAgentsRadiusClearAndOverheadOnesBarTheWayUnder) {
    Ground();
    // A carve across the ground but for a gap at each end, on an object moved off the origin.
    auto& sweep = engine.CreateObject("Sweep");
    sweep.transform().SetPosition({2, 0, 0});
    NavCarve& carve = sweep.Add<NavCarve>();
    carve.areas.push_back({{{-14, -0.5f}, {10, -0.5f}, {10, 0.5f}, {-14, 0.5f}}, 0, 1});
    bool found = false;
    auto corners = Path({0, 0, -8}, {0, 0, 8}, &found);
    ASSERT_TRUE(found);
    ASSERT_GE(corners.size(), 3u);
    EXPECT_TRUE(ClearOf(corners, {0, 0, 0}, {12, 0.5f, 0.5f}, 0.3f));
    // Hanging 1.5 m up, lower than the agent: still no way under it.
    carve.areas[0].bottom = 1.5f;
    carve.areas[0].top = 3;
    engine.System<NavSystem>().Rebuild();
    EXPECT_TRUE(ClearOf(Path({0, 0, -8}, {0, 0, 8}), {0, 0, 0}, {12, 0.5f, 0.5f}, 0.3f));
    // High enough above the agent, and switched off: the straight way.
    carve.areas[0].bottom = 2.5f;
    carve.areas[0].top = 4;
    engine.System<NavSystem>().Rebuild();
    EXPECT_EQ(Path({0, 0, -8}, {0, 0, 8}).size(), 2u);
    carve.areas[0].bottom = 0;
    carve.SetEnabled(false);
    engine.System<NavSystem>().Rebuild();
    EXPECT_EQ(Path({0, 0, -8}, {0, 0, 8}).size(), 2u);
}

TEST_F(NavTest, TheBakeSettingsGoBackToTheDefaultsWithANewScene) {
    engine.scenes().Register("Yard", [](SceneBuilder&) {});
    NavSystem& nav = engine.System<NavSystem>();
    nav.settings.agentRadius = 1.2f;
    engine.LoadScene("Yard");
    engine.Frame(0.02f);
    EXPECT_EQ(nav.settings.agentRadius, NavBakeSettings{}.agentRadius);
}

TEST_F(NavTest, WalkableBoxesAndARampAreGround) {
    auto& deck = Box("Deck", {0, 0, 0}, {10, 0.2f, 10});
    deck.Add<NavWalkable>();
    // Rising towards +z from the deck's far edge, 1.4 m over its 8 m.
    auto& ramp = Box("Ramp", {0, 0.705f, 9}, {4, 0.2f, 8});
    ramp.transform().SetLocalEulerAngles({-10, 0, 0});
    ramp.Add<NavWalkable>();
    bool found = false;
    auto corners = Path({0, 0.2f, -3}, {0, 1.3f, 11.5f}, &found);
    ASSERT_TRUE(found);
    EXPECT_GT(corners.back().y, 1.0f);
}

TEST_F(NavTest, ASceneOfItsOwnBakesWithItsSettingsAndAFarReachFindsTheMeshInTheClearBand) {
    Ground();
    Box("Wall", {0, 0, 0}, {10, 2, 1});
    NavSystem& nav = engine.System<NavSystem>();
    const NavMesh* mesh = nav.Mesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_NEAR(mesh->cellSize(), 0.2f, 1e-6f);
    // Just off the wall's face: well inside a 2 m band, barely inside a 0.5 m one.
    const Vector3 byTheWall{0, 0, 0.6f};
    bool found = false;
    Path(byTheWall, {0, 0, 12}, &found);
    EXPECT_TRUE(found);

    auto& own = engine.CreateObject("Bake").Add<NavSceneSettings>();
    own.settings.agentRadius = 2;
    own.settings.cellSize = 0.4f;
    nav.Rebuild();
    mesh = nav.Mesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_NEAR(mesh->cellSize(), 0.4f, 1e-6f);
    EXPECT_NEAR(nav.settings.agentRadius, 0.5f, 1e-6f);  // the system's own are left as they were
    struct Case {
        Vector3 reach;
        bool found;
    };
    const Case cases[] = {{{1, 1, 1}, false}, {{3, 1, 3}, true}, {{-1, 1, 3}, false}};
    for (const Case& c : cases) {
        auto corners = Path(byTheWall, {0, 0, 12}, &found, c.reach);
        EXPECT_EQ(found, c.found) << c.reach.x;
        if (found) {
            EXPECT_TRUE(ClearOf(corners, {0, 0, 0}, {5, 1, 0.5f}, 1.5f));
        }
    }

    // Gone with its object: the system's settings again.
    engine.Destroy(own.object());
    engine.Frame(0.02f);
    nav.Rebuild();
    EXPECT_NEAR(nav.Mesh()->cellSize(), 0.2f, 1e-6f);
}

TEST_F(NavTest, BakedOncePerSceneBuildAndOnRequest) {
    engine.scenes().Register("Yard", [](SceneBuilder& s) {
        auto& ground = s.Object("Ground");
        ground.Add<PlaneCollider>();
        ground.Add<NavWalkable>().planeSize = {20, 20};
    });
    engine.scenes().Register("Void", [](SceneBuilder&) {});
    NavSystem& nav = engine.System<NavSystem>();
    engine.LoadScene("Yard");
    engine.Frame(0.02f);
    EXPECT_EQ(nav.bakeCount(), 0);  // nothing asked yet
    for (int i = 0; i < 3; ++i) Path({0, 0, 0}, {3, 0, 3});
    EXPECT_EQ(nav.bakeCount(), 1);
    engine.LoadScene("Yard");
    engine.Frame(0.02f);
    Path({0, 0, 0}, {3, 0, 3});
    EXPECT_EQ(nav.bakeCount(), 2);
    nav.Rebuild();
    EXPECT_EQ(nav.bakeCount(), 3);

    // Nothing to walk on: said once, and every query finds no path.
    engine.LoadScene("Void");
    engine.Frame(0.02f);
    bool found = true;
    Path({0, 0, 0}, {3, 0, 3}, &found);
    Path({0, 0, 0}, {3, 0, 3}, &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(nav.bakeCount(), 4);
    EXPECT_EQ(
        engine.log.Count(LogLevel::Warning, "Navigation mesh not baked: nothing in the scene is marked walkable."), 1);
}

// The same end asked again gives what a mesh asked it for the first time gives: routes from
// many starts to ends that repeat, move by a bit, lie off the mesh within one reach and not the
// other, or far off, against a twin mesh whose every query follows one to elsewhere.
TEST_F(NavTest, RepeatedEndsGiveWhatAFirstQueryGives) {
    Ground();
    Box("Wall", {0, 0, 0}, {20, 2, 1});
    Box("Block", {-11, 0, 8}, {6, 2, 6});
    NavGeometry geometry = NavGeometry::FromScene(engine, NavBakeSettings{}.maxSlope);
    auto kept = NavMesh::Bake(geometry, {}, nullptr), twin = NavMesh::Bake(geometry, {}, nullptr);
    ASSERT_TRUE(kept && twin);
    const Vector3 ends[] = {{0, 0, 8},     {0, 0, 8},   {0.001f, 0, 8}, {0, 0, 20.8f},
                            {0, 0, 20.8f}, {-11, 0, 8}, {0, 0, 100}};
    int found = 0;
    for (int i = 0; i < 60; ++i) {
        Vector3 from{-15.0f + 0.5f * static_cast<float>(i), 0, -8.0f + 0.1f * static_cast<float>(i % 7)};
        Vector3 to = ends[i % 7];
        Vector3 reach = i % 3 ? Vector3{1, 1, 1} : Vector3{2, 1, 2};
        std::vector<Vector3> a, b, elsewhere;
        bool okA = kept->FindPath(from, to, reach, a);
        twin->FindPath(from, {5, 0, 15}, reach, elsewhere);
        bool okB = twin->FindPath(from, to, reach, b);
        ASSERT_EQ(okA, okB) << i;
        ASSERT_EQ(a.size(), b.size()) << i;
        for (size_t k = 0; k < a.size(); ++k) ASSERT_EQ(std::memcmp(&a[k], &b[k], sizeof a[k]), 0) << i << " " << k;
        found += okA;
    }
    EXPECT_GT(found, 20);
    EXPECT_LT(found, 60);
}

}  // namespace
}  // namespace carpark
