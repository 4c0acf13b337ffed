// The police against the player's car: a city police car's pace and its way out of a dead end on
// a ground of their own, and the city's police reaching a car parked out of their sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "content/cars.h"
#include "content/game.h"
#include "content/police_units.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_scene_settings.h"
#include "platform/nav/nav_walkable.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "police/player_wanted_alert.h"
#include "police/police_car_with_patrol.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

// A police car of the city on a test ground of its own, chasing a marker tagged "Player".
// The ground, walkable over `walkable` metres when that is not zero, the player's marker and the
// police car at the origin facing +z, its one patrol point 40 m behind it.
struct PoliceTrack {
    Engine engine;
    SceneObject* ground = nullptr;
    SceneObject* player = nullptr;
    PoliceCarWithPatrol* police = nullptr;

    explicit PoliceTrack(Vector3 playerAt, Vector2 walkable = {}) {
        PlayerWantedAlert::isPlayerWanted = false;
        SceneBuilder scene(engine);
        ground = &scene.Object("Ground");
        ground->Add<PlaneCollider>();
        if (walkable != Vector2{}) {
            ground->Add<NavWalkable>().planeSize = walkable;
            NavBakeSettings& bake = ground->Add<NavSceneSettings>().settings;
            bake.agentRadius = 2;
            bake.cellSize = 0.4f;
        }
        player = &scene.Object("PlayerCar").Tagged("Player").At(playerAt);
        SceneObject& points = scene.Object("Points");
        police = static_cast<PoliceCarWithPatrol*>(
            &AddPoliceCar(scene, "PoliceCar1", {0, 0.1f, 0}, 0, {{0, 0, -40}}, points));
        police->SetEnabled(true);
    }
    ~PoliceTrack() { PlayerWantedAlert::isPlayerWanted = false; }
    Rigidbody& Body() const { return *police->object().Get<Rigidbody>(); }
    float Speed() const { return Dot(Body().velocity(), police->transform().Forward()); }
    float Motor() const { return police->wheelRL->motorTorque; }
    void Step(int n = 1) { engine.RunFrames(n, 0.02f); }
};

TEST(PoliceTrack, ChasingItReachesTheFastestCarsTopSpeedAndHoldsIt) {
    PoliceTrack track({0, 0, 3000});
    auto& [engine, ground, player, police] = track;
    PlayerWantedAlert::isPlayerWanted = true;
    float fastest = 0;
    for (int i = 0; i < 40 * 50; ++i) {
        track.Step();
        fastest = std::max(fastest, track.Speed());
    }
    EXPECT_GE(fastest, FastestCarTopSpeed());
    EXPECT_LT(fastest, FastestCarTopSpeed() + 1);  // held there, not run away with
    EXPECT_NEAR(police->transform().Position().x, 0, 1);
    EXPECT_LT(Angle(police->transform().Up(), Vector3::Up()), 5.0f);

    // Standing down, it slows to its patrol pace and turns for its point behind it.
    PlayerWantedAlert::isPlayerWanted = false;
    track.Step(30 * 50);
    EXPECT_LT(Magnitude(track.Body().velocity()), police->patrolTopSpeed + 0.5f);
}

TEST(PoliceTrack, AgainstSomethingTheMeshDoesNotKnowItBacksOutAndTakesANewRoute) {
    // A moving barrier (a body, so left out of the bake) straight across its route.
    PoliceTrack track({0, 0, 60}, {200, 200});
    auto& [engine, ground, player, police] = track;
    SceneBuilder scene(engine);
    auto& barrier = scene.Object("Barrier").At({0, 0, 12});
    barrier.Add<Rigidbody>().SetKinematic(true);
    auto& box = barrier.Add<BoxCollider>();
    box.SetSize({12, 2, 1});
    box.SetCenter({0, 1, 0});
    PlayerWantedAlert::isPlayerWanted = true;

    // It drives into the barrier and stops there.
    int step = 0, stoppedAt = -1, reversedAt = -1;
    for (; step < 20 * 50 && reversedAt < 0; ++step) {
        track.Step();
        if (stoppedAt < 0 && step > 50 && Magnitude(track.Body().velocity()) < 1 / 3.6f) stoppedAt = step;
        if (police->reversing()) reversedAt = step;
    }
    ASSERT_GE(stoppedAt, 0);
    ASSERT_GE(reversedAt, 0);
    EXPECT_NEAR((reversedAt - stoppedAt) * 0.02f, 2, 0.1f);  // 2 s under 1 km/h
    EXPECT_LT(police->transform().Position().z, 12);
    float against = police->transform().Position().z;
    int queries = police->routeQueries();

    // Backwards, then a route from where it ended up, and forwards again.
    track.Step();
    EXPECT_LT(track.Motor(), 0);
    while (police->reversing()) track.Step();
    EXPECT_LT(police->transform().Position().z, against - 1);
    track.Step(2);
    EXPECT_GT(police->routeQueries(), queries);
    EXPECT_GT(track.Motor(), 0);
}

TEST(PoliceTrack, StandingByThePlayerOrAtItsPointIsNotBeingStuck) {
    for (bool wanted : {true, false}) {
        SCOPED_TRACE(wanted);
        PoliceTrack track(wanted ? Vector3{0, 0, 6} : Vector3{0, 0, 900});
        auto& [engine, ground, player, police] = track;
        if (!wanted) police->patrolPoints.clear();  // nowhere to go: it stands where it is
        PlayerWantedAlert::isPlayerWanted = wanted;
        bool reversed = false;
        for (int i = 0; i < 6 * 50; ++i) {
            track.Step();
            reversed = reversed || police->reversing();
        }
        EXPECT_FALSE(reversed);
        EXPECT_GT(police->wheelFL->brakeTorque, 0);
        EXPECT_LT(Magnitude(track.Body().velocity()), 0.1f);
    }
}

TEST(PoliceTrack, WithNoRouteToThePlayerItDrivesStraightAtIt) {
    struct Case {
        const char* why;
        Vector3 player;
        Vector2 walkable;
    };
    const Case cases[] = {
        {"nothing walkable", {30, 0, 60}, {}},
        {"the player off the mesh", {30, 0, 150}, {200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        PoliceTrack track(c.player, c.walkable);
        PlayerWantedAlert::isPlayerWanted = true;
        track.Step();
        const DrivingRoute& route = track.police->route();
        ASSERT_EQ(route.corners().size(), 2u);
        EXPECT_EQ(route.goal(), c.player);
        EXPECT_NEAR(track.police->wheelFL->steerAngle, 40 * std::sin(std::atan2(30.0f, c.player.z)), 0.5f);
        EXPECT_GT(track.Motor(), 0);
    }
}

// The city with the player's car parked somewhere on its roads.
struct CityPursuit {
    Engine engine;
    explicit CityPursuit(Vector3 parkAt) {
        PlayerWantedAlert::isPlayerWanted = false;
        RegisterGame(engine);
        engine.LoadScene("Scene_Afternoon");
        engine.RunFrames(90, kDt);
        Car().transform().SetPosition(parkAt + Vector3{0, 0.1f, 0});
        engine.RunFrames(30, kDt);
    }
    ~CityPursuit() { PlayerWantedAlert::isPlayerWanted = false; }
    SceneObject& Car() const { return *engine.FindWithTag("Player"); }
    PoliceCarWithPatrol& Police(int i) const {
        return *engine.Find(("PoliceCar" + std::to_string(i)).c_str())->Get<PoliceCarWithPatrol>();
    }
};

TEST(CityPursuit, FromTheirPatrolThePoliceReachACarParkedBehindABlockWithinAMinute) {
    // Spots round the city's roads, most with blocks between them and both police cars.
    struct Case {
        const char* where;
        Vector3 at;
        bool behindABlock = true;
    };
    const Case cases[] = {
        {"north-east corner of the outer road", {81, 0, 81}},
        {"south-west corner of the outer road", {-81, 0, -81}},
        {"middle of the outer road's east side", {81, 0, 0}},
        {"middle of the outer road's south side", {0, 0, -81}},
        {"between two blocks in the north", {27, 0, 60}},
        {"between two blocks in the south", {-27, 0, -60}},
        {"beside a parked car", {-79, 0, -40}},
        {"beside a ramp", {-76, 0, -10}},
        {"where the second car comes up behind the first", {-81, 0, 45}},
        {"on the ring road, where the patrol resumes past the car", {25, 0, 23}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        CityPursuit city(c.at);
        Vector3 parked = city.Car().transform().Position();
        PlayerWantedAlert::isPlayerWanted = true;
        PoliceCarWithPatrol* caught = nullptr;
        size_t longestRoute = 0;
        for (int f = 0; f < 60 * 60 && !caught; ++f) {
            city.engine.Frame(kDt);
            for (int i : {1, 2}) {
                PoliceCarWithPatrol& p = city.Police(i);
                longestRoute = std::max(longestRoute, p.route().corners().size());
                if (FlatDistance(p.transform().Position(), parked) <= p.stopDistance + 0.5f &&
                    Magnitude(p.object().Get<Rigidbody>()->velocity()) < 0.5f)
                    caught = &p;
            }
        }
        ASSERT_NE(caught, nullptr);
        if (c.behindABlock) {
            EXPECT_GE(longestRoute, 3u);  // round a block, not straight at it
        }
        // Stopped short, not rammed: neither by the second car nor by one driving off once the
        // chase ends.
        city.engine.RunFrames(5 * 60, kDt);
        EXPECT_LT(FlatDistance(city.Car().transform().Position(), parked), 0.5f);
    }
}

}  // namespace
}  // namespace carpark
