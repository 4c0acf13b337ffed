#include "client/light_reach.h"

#include <algorithm>
#include <cmath>

namespace carpark::client {

namespace {

Vector3 Column(const Mat4& m, int c) { return {m.at(0, c), m.at(1, c), m.at(2, c)}; }

// The distance from p to the box, exact when the box's edges meet at right angles; otherwise the
// distance to the sphere around it, which is never more.
float DistanceToBox(Vector3 p, const Mat4& model) {
    Vector3 axes[3] = {Column(model, 0), Column(model, 1), Column(model, 2)};
    Vector3 d = p - Column(model, 3);
    float lengths[3];
    bool square = true;
    for (int i = 0; i < 3; ++i) lengths[i] = Magnitude(axes[i]);
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
            square = square && std::abs(Dot(axes[i], axes[j])) <= 1e-4f * lengths[i] * lengths[j];
    if (!square) return Magnitude(d) - BoxRadius(model);
    // The box's nearest point to p, from its centre: p's offset along each edge, kept within the
    // box; an edge of no length (a flat box) leaves p's offset across it all outside.
    Vector3 nearest{};
    for (int i = 0; i < 3; ++i) {
        if (lengths[i] <= 0) continue;
        Vector3 unit = axes[i] / lengths[i];
        nearest = nearest + unit * std::clamp(Dot(d, unit), -0.5f * lengths[i], 0.5f * lengths[i]);
    }
    return Magnitude(d - nearest);
}

// Whether the whole box lies outside the cone: beside one of eight planes that touch the cone
// along its sides (an eight-sided pyramid around it), or behind the lamp.
bool OutsideCone(const Lamp& lamp, const Mat4& model) {
    Vector3 f = lamp.direction;
    Vector3 r = Normalized(Cross(std::abs(f.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0}, f));
    Vector3 u = Cross(f, r);
    float spread = std::tan(lamp.spotHalfAngle);
    constexpr int kSides = 8;
    Vector3 across[kSides];  // each plane's direction out from the axis
    bool beside[kSides], behind = true;
    for (int s = 0; s < kSides; ++s) {
        float a = 2 * kPi * static_cast<float>(s) / kSides;
        across[s] = r * std::cos(a) + u * std::sin(a);
        beside[s] = true;
    }
    for (int k = 0; k < 8; ++k) {
        Vector3 corner = Column(model, 3) + Column(model, 0) * (k & 1 ? 0.5f : -0.5f) +
                         Column(model, 1) * (k & 2 ? 0.5f : -0.5f) + Column(model, 2) * (k & 4 ? 0.5f : -0.5f);
        Vector3 q = corner - lamp.position;
        float along = Dot(q, f);
        behind = behind && along < 0;
        // Inside the cone, the part of q across the axis is at most spread × the part along it.
        for (int s = 0; s < kSides; ++s) beside[s] = beside[s] && Dot(q, across[s]) > spread * along;
    }
    return behind || std::any_of(beside, beside + kSides, [](bool b) { return b; });
}

}  // namespace

bool LampReachesBox(const Lamp& lamp, const Mat4& model) {
    if (DistanceToBox(lamp.position, model) >= lamp.range) return false;
    // Near a right angle the pyramid's sides lie too flat to test: a cone that wide counts as reaching.
    if (lamp.spotHalfAngle <= 0 || lamp.spotHalfAngle >= 0.49f * kPi) return true;
    return !OutsideCone(lamp, model);
}

float BoxRadius(const Mat4& model) {
    // The farthest corners from the centre: one of the four pairs of opposite ones.
    Vector3 a = Column(model, 0), b = Column(model, 1), c = Column(model, 2);
    float most = std::max(
        {SqrMagnitude(a + b + c), SqrMagnitude(a + b - c), SqrMagnitude(a - b + c), SqrMagnitude(a - b - c)});
    return 0.5f * std::sqrt(most);
}

}  // namespace carpark::client
