#include "platform/physics/dynamics_world.h"

#include <algorithm>

namespace carpark {

namespace {

// Every pass would leave it as it is: asleep, nothing to damp or integrate, no force to clear,
// and Bullet keeping it asleep (deactivation on).
bool Unchanging(const btRigidBody& b) {
    return b.getActivationState() == ISLAND_SLEEPING && !b.isStaticOrKinematicObject() &&
           b.getLinearVelocity().isZero() && b.getAngularVelocity().isZero() && b.getTotalForce().isZero() &&
           b.getTotalTorque().isZero() && !gDisableDeactivation && gDeactivationTime != btScalar(0);
}

}  // namespace

void DynamicsWorld::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    if (body->getCollisionShape() && !body->isStaticObject()) all_.push_back(body);
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    if (body->getCollisionShape() && !body->isStaticObject()) all_.push_back(body);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
    // Bullet fills the gap with the last body, in all_ as in its list; with sleepers out of the
    // list the two no longer line up, and the list is made again from all_.
    bool relist = !sleeping_.empty();
    all_.remove(body);
    std::erase(sleeping_, body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
    if (relist) Relist();
}

int DynamicsWorld::stepSimulation(btScalar timeStep, int maxSubSteps, btScalar fixedTimeStep) {
    TakeBackWoken(false);  // pushed, moved or given a velocity since the last step
    return btDiscreteDynamicsWorld::stepSimulation(timeStep, maxSubSteps, fixedTimeStep);
}

void DynamicsWorld::integrateTransforms(btScalar timeStep) {
    TakeBackWoken(true);  // woken by an island with a moving body in it
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
}

void DynamicsWorld::updateActivationState(btScalar timeStep) {
    btDiscreteDynamicsWorld::updateActivationState(timeStep);
    // Those that fell asleep in this step have just had their velocities cleared.
    bool fell = false;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* b = m_nonStaticRigidBodies[i];
        if (!Unchanging(*b)) continue;
        sleeping_.push_back(b);
        fell = true;
    }
    if (!fell) return;
    std::sort(sleeping_.begin(), sleeping_.end());
    Relist();
}

void DynamicsWorld::TakeBackWoken(bool withinStep) {
    size_t before = sleeping_.size();
    std::erase_if(sleeping_, [withinStep](const btRigidBody* b) {
        return withinStep ? b->getActivationState() != ISLAND_SLEEPING : !Unchanging(*b);
    });
    if (sleeping_.size() != before) Relist();
}

bool DynamicsWorld::Asleep(const btRigidBody* body) const {
    return std::binary_search(sleeping_.begin(), sleeping_.end(), body);
}

void DynamicsWorld::Relist() {
    m_nonStaticRigidBodies.resize(0);
    for (int i = 0; i < all_.size(); ++i)
        if (!Asleep(all_[i])) m_nonStaticRigidBodies.push_back(all_[i]);
}

}  // namespace carpark
