// The route line of every course, for every car: baked for the car's width, clear of what stands
// still and of where the moving obstacles go, played through the headless runner.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/line_renderer.h"
#include "tests/support/game_play.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

// A box in the world: its centre, its three axes and its half sizes along them.
struct Box {
    Vector3 center;
    Vector3 axis[3];
    Vector3 half;
    std::string what;
};

Box WorldBox(const BoxCollider& c) {
    const Transform& t = c.transform();
    Vector3 s = Scale(c.size(), t.LossyScale()) / 2;
    return {t.TransformPoint(c.center()),
            {t.Right(), t.Up(), t.Forward()},
            {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)},
            c.object().name()};
}

float Along(const Box& b, Vector3 axis) {
    return b.half.x * std::fabs(Dot(b.axis[0], axis)) + b.half.y * std::fabs(Dot(b.axis[1], axis)) +
           b.half.z * std::fabs(Dot(b.axis[2], axis));
}

// Separating axes: the boxes meet unless one of the fifteen axes keeps them apart.
bool Overlap(const Box& a, const Box& b) {
    Vector3 d = b.center - a.center;
    if (Magnitude(d) > Magnitude(a.half) + Magnitude(b.half)) return false;
    std::vector<Vector3> axes(a.axis, a.axis + 3);
    axes.insert(axes.end(), b.axis, b.axis + 3);
    for (Vector3 u : a.axis)
        for (Vector3 v : b.axis)
            if (Vector3 c = Cross(u, v); SqrMagnitude(c) > 1e-6f) axes.push_back(Normalized(c));
    for (Vector3 axis : axes)
        if (std::fabs(Dot(d, axis)) > Along(a, axis) + Along(b, axis)) return false;
    return true;
}

// The car's body box, its origin at `at`, pointing along `direction` (flat).
Box CarAt(const BoxCollider& body, Vector3 at, Vector3 direction, float halfLength) {
    Quaternion q = Quaternion::LookRotation(Vector3{direction.x, 0, direction.z});
    Vector3 h = body.size() / 2;
    return {at + q * body.center(),
            {q * Vector3::Right(), q * Vector3::Up(), q * Vector3::Forward()},
            {h.x, h.y, halfLength < 0 ? h.z : halfLength},
            "car"};
}

struct Course {
    int level;
    int car;
    Engine* engine = nullptr;
    std::vector<Box> still;                // what stands still and blocks
    std::vector<std::vector<Box>> moving;  // the moving obstacles, frame by frame

    bool IsCar(const Collider& c) const {
        for (const SceneObject* o = &c.object(); o; o = o->parent())
            if (o->tag() == "Player") return true;
        return false;
    }
    void TakeStill() {
        for (const BoxCollider* c : engine->FindAll<BoxCollider>())
            if (!c->isTrigger() && !c->attachedRigidbody() && !IsCar(*c)) still.push_back(WorldBox(*c));
    }
    void TakeMoving() {
        moving.emplace_back();
        for (const BoxCollider* c : engine->FindAll<BoxCollider>())
            if (!c->isTrigger() && c->attachedRigidbody() && !IsCar(*c)) moving.back().push_back(WorldBox(*c));
    }
    // What the box meets, standing or moving at any frame seen; empty when nothing.
    std::string Hits(const Box& box) const {
        for (const Box& b : still)
            if (Overlap(box, b)) return b.what;
        for (const auto& frame : moving)
            for (const Box& b : frame)
                if (Overlap(box, b)) return b.what + " (moving)";
        return {};
    }
};

TEST(CourseRoutes, EveryCarAtEveryCornerOfEveryCoursesLineTouchesNothing) {
    for (int level = 0; level < 3; ++level)
        for (int carIndex = 0; carIndex < 5; ++carIndex) {
            PlayOptions o;
            o.scene = "Day_Scene";
            o.before = [level, carIndex](Engine& e) {
                e.prefs().SetInt("LevelID", level);
                e.prefs().SetInt("CarID", carIndex);
            };
            GamePlay run("frames 3\n", o);
            Engine& e = run.engine;
            Course course{level, carIndex, &e, {}, {}};
            std::string where = "course " + std::to_string(level) + ", car " + std::to_string(carIndex);
            SceneObject* car = e.FindWithTag("Player");
            ASSERT_TRUE(car) << where;
            const BoxCollider* body = car->Get<BoxCollider>();
            ASSERT_TRUE(body) << where;
            // Baked for this car: half its width and a fifth of a metre.
            EXPECT_NEAR(e.System<NavSystem>().settings.agentRadius, body->size().x / 2 + 0.2f, 1e-4f) << where;
            const std::vector<Vector3> line = e.Find("LineRender")->Get<LineRenderer>()->positions;
            ASSERT_GE(line.size(), 2u) << where;
            // Found on this car's mesh: from where the car is.
            EXPECT_LT(Distance(line.front(), car->transform().Position()), 0.5f) << where;

            // Where everything stands, and where the moving obstacles go over a full round of
            // each (the barrier's loop takes 8 s).
            course.TakeStill();
            for (int frame = 0; frame < 9 * 30; ++frame) {
                course.TakeMoving();
                e.RunFrames(2, kDt);
            }

            // The line from the spawn point, and the routes the line would show from two other
            // places beside the courses, found on the same mesh.
            std::vector<std::vector<Vector3>> routes = {line};
            const NavMesh* mesh = e.System<NavSystem>().Mesh();
            ASSERT_TRUE(mesh) << where;
            const Vector3 spot = e.FindWithTag("Target")->transform().Position();
            for (Vector3 from : {Vector3{-9, 0, 6}, Vector3{10, 0, 0}}) {
                routes.emplace_back();
                EXPECT_TRUE(mesh->FindPath(from, spot, routes.back())) << where << " from " << from.x << ", " << from.z;
            }
            for (size_t r = 0; r < routes.size(); ++r) {
                const std::vector<Vector3>& route = routes[r];
                const std::string which = where + ", route " + std::to_string(r);
                // At each corner, pointing the way the line goes on from it (the last one the way
                // it came).
                for (size_t i = 0; i < route.size(); ++i) {
                    Vector3 d = i + 1 < route.size() ? route[i + 1] - route[i] : route[i] - route[i - 1];
                    std::string hit = course.Hits(CarAt(*body, route[i], d, -1));
                    EXPECT_EQ(hit, "") << which << ": the car at corner " << i << " (" << route[i].x << ", "
                                       << route[i].z << ") of " << route.size() << " touches it";
                }
                // Along every leg, the car's width is clear, at any time.
                for (size_t i = 0; i + 1 < route.size(); ++i) {
                    Vector3 d = route[i + 1] - route[i];
                    int samples = std::max(1, static_cast<int>(Magnitude(d) / 0.1f));
                    for (int k = 0; k <= samples; ++k) {
                        Vector3 p = LerpUnclamped(route[i], route[i + 1], static_cast<float>(k) / samples);
                        std::string hit = course.Hits(CarAt(*body, p, d, 0.05f));
                        if (!hit.empty()) {
                            ADD_FAILURE()
                                << which << ": leg " << i << " at (" << p.x << ", " << p.z << ") meets " << hit;
                            break;
                        }
                    }
                }
            }
        }
}

}  // namespace
}  // namespace carpark
