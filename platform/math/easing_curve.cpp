#include "platform/math/easing_curve.h"

#include <algorithm>
#include <utility>

namespace carpark {

namespace {
bool Earlier(const CurveKey& a, const CurveKey& b) { return a.time < b.time; }
}  // namespace

EasingCurve::EasingCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), Earlier);
}

EasingCurve EasingCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return EasingCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

EasingCurve EasingCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return EasingCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

void EasingCurve::AddKey(CurveKey key) {
    keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), key, Earlier), key);
}

float EasingCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (!(time > keys_.front().time)) return keys_.front().value;  // NaN time reads the first key
    if (time >= keys_.back().time) return keys_.back().value;
    // The segment whose end is the first key after `time`; its start lies at or before it, so
    // the segment has a width.
    auto end = std::upper_bound(keys_.begin(), keys_.end(), CurveKey{time}, Earlier);
    const CurveKey& a = *(end - 1);
    const CurveKey& b = *end;
    float dt = b.time - a.time;
    float s = (time - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace carpark
