#pragma once
// Contact and trigger events after each step: which pairs began or stopped touching, told to the
// behaviours of both parties.
#include <cstdint>
#include <map>
#include <utility>

#include <LinearMath/btVector3.h>

namespace carpark {

class Collider;
class PhysicsScene;

class ContactEvents {
public:
    // Reads the step's contacts from the scene and tells the behaviours.
    void Deliver(PhysicsScene& scene);
    // A collider that leaves the world leaves every pair silently.
    void Forget(const Collider* c);

private:
    using PairKey = std::pair<uint64_t, uint64_t>;
    struct Contact {
        Collider* a = nullptr;  // the party with the lower id
        Collider* b = nullptr;
        btVector3 point{0, 0, 0};
        btVector3 normalTowardA{0, 1, 0};
        float impulse = 0;
        float depth = 1e30f;
    };
    void Collect(PhysicsScene& scene, std::map<PairKey, Contact>& contactsNow, std::map<PairKey, Contact>& triggersNow) const;

    std::map<PairKey, Contact> contacts_, triggers_;  // touching after the last step
};

}  // namespace carpark
