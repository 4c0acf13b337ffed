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

class btPersistentManifold;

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
    // Two colliders that touch or overlap: what is kept from step to step.
    struct Pair {
        PairKey key;
        Collider* a = nullptr;  // the party with the lower id
        Collider* b = nullptr;
        ColliderRec* ra = nullptr;
        ColliderRec* rb = nullptr;
        uint64_t seen = 0;  // the last check that found it in the manifolds (see Unchanged)
    };
    // One contact point of a pair, in the order Bullet gave it, and where to read it again: only
    // a pair that begins touching needs its points' positions and impulses.
    struct Point {
        PairKey key;
        ColliderRec* ra = nullptr;
        ColliderRec* rb = nullptr;
        const btPersistentManifold* manifold = nullptr;
        int index = 0;
        uint32_t order = 0;
        bool trigger = false;
        bool swapped = false;  // a is Bullet's body1
    };
    // A pair that began touching, as its points describe it.
    struct Contact {
        Pair pair;
        btVector3 point{0, 0, 0};
        btVector3 normalTowardA{0, 1, 0};
        float impulse = 0;
    };
    struct Lists {
        std::vector<Pair> contacts, triggers;  // sorted by key
    };
    // Brings touching_ up to the step, and finds the pairs that began or left.
    void Collect(PhysicsScene& scene);
    // Whether the step left the touching pairs as they were: every pair in the manifolds touched
    // before, and every one that touched before is found again or rests. Then nothing begins or
    // leaves and touching_ stands, which is most steps; the full comparison runs otherwise.
    bool Unchanged(PhysicsScene& scene);
    // The points points_[first, last) of one pair made one contact.
    Contact Describe(const Pair& pair, size_t first, size_t last) const;
    static bool Has(const std::vector<Pair>& sorted, const PairKey& key);
    static Pair* Find(std::vector<Pair>& sorted, const PairKey& key);

    // Touching after the last step, then after this one: the resting pairs stay where they are.
    Lists touching_;
    // Pairs that touched after the last step and no longer rest: looked at again.
    Lists woke_;
    // Pairs found in this step's contact points.
    Lists fresh_;
    std::vector<Point> points_;
    std::vector<Pair> merged_;  // room to join the kept pairs and the found ones in
    std::vector<Contact> began_;
    std::vector<Pair> entered_, left_;
    uint64_t checks_ = 0;  // Unchanged's count, to mark the pairs it finds
};

}  // namespace carpark
