#pragma once
// Contact and trigger events after each step: which pairs began or stopped touching, told to the
// behaviours of both parties.
//
// A pair of parties that both rest (asleep, or static) is not looked at: Bullet leaves its contact
// points as they were, so the pair touches as it did after the last step, and it stays in place in
// the list of touching pairs. Only the pairs that do not rest are compared with the last step's.
// The lists are sorted vectors kept from step to step, so a step allocates nothing once they have
// grown.
#include <cstdint>
#include <utility>
#include <vector>

#include <LinearMath/btVector3.h>

namespace carpark {

class Collider;
class PhysicsScene;
struct ColliderRec;

class ContactEvents {
public:
    ContactEvents();
    // Reads the step's contacts from the scene and tells the behaviours.
    void Deliver(PhysicsScene& scene);
    // A collider that leaves the world leaves every pair silently.
    void Forget(const Collider* c);

private:
    using PairKey = std::pair<uint64_t, uint64_t>;
    struct Contact {
        PairKey key;
        Collider* a = nullptr;  // the party with the lower id
        Collider* b = nullptr;
        ColliderRec* ra = nullptr;
        ColliderRec* rb = nullptr;
        btVector3 point{0, 0, 0};
        btVector3 normalTowardA{0, 1, 0};
        float impulse = 0;
        float depth = 1e30f;
    };
    // One contact point of a pair, in the order Bullet gave it.
    struct Point {
        Contact contact;  // this point alone
        uint32_t order = 0;
        bool trigger = false;
    };
    struct Lists {
        std::vector<Contact> contacts, triggers;  // sorted by key
    };
    // Brings touching_ up to the step, and finds the pairs that began or left.
    void Collect(PhysicsScene& scene);
    static bool Has(const std::vector<Contact>& sorted, const PairKey& key);

    // Touching after the last step, then after this one: the resting pairs stay where they are.
    Lists touching_;
    // Pairs that touched after the last step and no longer rest: looked at again.
    Lists woke_;
    // Pairs found in this step's contact points.
    Lists fresh_;
    std::vector<Point> points_;
    std::vector<Contact> began_, entered_, left_;
};

}  // namespace carpark
