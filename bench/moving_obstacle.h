#pragma once
// The workload of the frame benchmarks: an obstacle that moves along eased two-second legs between
// two waypoints, there and back. The same maths runs in the engine and behind the bare floor.
#include "platform/math/scalar.h"
#include "platform/math/vector.h"

namespace carpark::bench {

struct Legs {
    static constexpr float kLegSeconds = 2;
    Vector3 from;
    Vector3 to;
    float elapsed = 0;

    // Advances by dt and returns the new position.
    Vector3 Advance(float dt) {
        elapsed += dt;
        if (elapsed >= 2 * kLegSeconds) elapsed -= 2 * kLegSeconds;
        float leg = elapsed < kLegSeconds ? elapsed : elapsed - kLegSeconds;
        float s = SmoothStep01(leg / kLegSeconds);
        return elapsed < kLegSeconds ? LerpUnclamped(from, to, s) : LerpUnclamped(to, from, s);
    }
};

inline Legs LegsFor(int i) {
    float x = static_cast<float>(i % 100), z = static_cast<float>(i / 100);
    return {{x, 0, z}, {x, 0, z + 5}, static_cast<float>(i % 7) * 0.25f};
}

// The floor: the same maths on plain objects behind one virtual call, defined in another file so
// the call cannot be inlined away.
class FloorMover {
public:
    virtual ~FloorMover() = default;
    virtual void Update(float dt) = 0;
};

FloorMover* NewFloorMover(int i);

}  // namespace carpark::bench
