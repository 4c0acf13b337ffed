// The police of the city against a player's car parked out of their sight: routes round the
// blocks, a pace that matches the fastest car, and a car that backs out of a dead end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "content/cars.h"
#include "content/game.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "police/player_wanted_alert.h"
#include "police/police_car_with_patrol.h"

namespace carpark {
namespace {

constexpr float kDt = 1.0f / 60.0f;

float Flat(Vector3 a, Vector3 b) {
    Vector3 d = a - b;
    d.y = 0;
    return Magnitude(d);
}

struct CityPursuit {
    Engine engine;
    CityPursuit() {
        PlayerWantedAlert::isPlayerWanted = false;
        RegisterGame(engine);
        engine.LoadScene("Scene_Afternoon");
        engine.RunFrames(90, kDt);
    }
    ~CityPursuit() { PlayerWantedAlert::isPlayerWanted = false; }
    SceneObject& Car() const { return *engine.FindWithTag("Player"); }
    PoliceCarWithPatrol& Police(int i) const {
        return *engine.Find(("PoliceCar" + std::to_string(i)).c_str())->Get<PoliceCarWithPatrol>();
    }
};

TEST(CityPursuit, Explore) {
    const Vector3 spots[] = {{81, 0, 81}, {-81, 0, -81}, {81, 0, -81}, {-81, 0, 81}, {0, 0, 81}, {81, 0, 0},
                             {0, 0, -81}, {-81, 0, 30}, {27, 0, 60}, {-27, 0, -60}, {-76, 0, -10}, {-79, 0, -40}};
    for (Vector3 spot : spots) {
        CityPursuit city;
        city.Car().transform().SetPosition(spot + Vector3{0, 0.1f, 0});
        city.engine.RunFrames(30, kDt);
        PlayerWantedAlert::isPlayerWanted = true;
        float caught = -1;
        float maxSpeed = 0;
        for (int f = 0; f < 60 * 60 && caught < 0; ++f) {
            city.engine.Frame(kDt);
            for (int i : {1, 2}) {
                PoliceCarWithPatrol& p = city.Police(i);
                float v = Magnitude(p.object().Get<Rigidbody>()->velocity());
                maxSpeed = std::max(maxSpeed, v);
                if (Flat(p.transform().Position(), city.Car().transform().Position()) < 10.5f && v < 0.5f)
                    caught = f * kDt;
            }
            if (f % 300 == 0)
                for (int i : {1, 2}) {
                    PoliceCarWithPatrol& p = city.Police(i);
                    Vector3 at = p.transform().Position();
                    std::printf("  t=%.0f car%d at %.1f %.1f v=%.1f corner %d/%zu rev %d q %d\n", f * kDt, i, at.x, at.z,
                                Magnitude(p.object().Get<Rigidbody>()->velocity()), p.route().currentCorner(),
                                p.route().corners().size(), p.reversing(), p.routeQueries());
                }
        }
        std::printf("spot %.0f %.0f caught %.1f max speed %.1f\n", spot.x, spot.z, caught, maxSpeed);
        EXPECT_GE(caught, 0);
    }
}

}  // namespace
}  // namespace carpark
