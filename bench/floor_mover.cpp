/*
 * Each mover steps its own legs and keeps the new position, so the maths runs behind a virtual
 * call.
 */
#include "bench/moving_obstacle.h"

namespace carpark::bench {
namespace {

class Mover final : public FloorMover {
public:
    explicit Mover(int i) : legs_(LegsFor(i)) {}
    void Update(float dt) override { position_ = legs_.Advance(dt); }

private:
    Legs legs_;
    Vector3 position_;
};

}  // namespace

// The caller owns the new object and must delete it.
FloorMover* NewFloorMover(int i) { return new Mover(i); }

}  // namespace carpark::bench
