#pragma once
// Bullet's dynamics world without its passes over bodies that sleep.
//
// Bullet walks every moving body several times a step, asleep or not: damping and predicting
// its motion, integrating it, updating its deactivation, clearing its forces. A body that sleeps
// with no velocity comes out of none of those passes changed, so it is left out of the list they
// walk until it wakes: from a push or a teleport before the step, or from an island it joins
// during the step (checked again before the bodies are integrated). It stays in the collision
// world and the broadphase, so pairs, islands and the solver see it as before, and the list
// keeps the order bodies were added in.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace carpark {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;
    int stepSimulation(btScalar timeStep, int maxSubSteps = 1,
                       btScalar fixedTimeStep = btScalar(1.) / btScalar(60.)) override;

    // Bodies left out of the per-body passes now (for tests).
    int sleepingCount() const { return static_cast<int>(sleeping_.size()); }

protected:
    void integrateTransforms(btScalar timeStep) override;
    void updateActivationState(btScalar timeStep) override;

private:
    // Sleepers that something woke go back into the list. Between steps anything may have woken
    // one or given it a velocity or a force; within a step Bullet only wakes them.
    void TakeBackWoken(bool withinStep);
    // The list is every moving body, in Bullet's own order, less the sleepers.
    void Relist();
    bool Asleep(const btRigidBody* body) const;

    btAlignedObjectArray<btRigidBody*> all_;  // what Bullet's list would hold, kept as Bullet keeps it
    std::vector<btRigidBody*> sleeping_;      // sorted by address, to look up without a hash set's nodes
};

}  // namespace carpark
