#pragma once
// An easing curve: keys with a value and in/out tangents, joined by cubic Hermite segments and
// held flat before the first key and after the last, as game engines evaluate their curves.
#include <vector>

namespace carpark {

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving the key
};

class EasingCurve {
public:
    EasingCurve() = default;
    explicit EasingCurve(std::vector<CurveKey> keys);  // sorted by time here

    // From (t0, v0) to (t1, v1) with flat ends; from (0, 0) to (1, 1) it is 3t² − 2t³.
    static EasingCurve EaseInOut(float t0, float v0, float t1, float v1);
    static EasingCurve Linear(float t0, float v0, float t1, float v1);

    // The value at `time`; no keys give 0, one key its value everywhere.
    float Evaluate(float time) const;

    void AddKey(CurveKey key);
    const std::vector<CurveKey>& keys() const { return keys_; }

private:
    std::vector<CurveKey> keys_;  // by time; equal times keep their order
};

}  // namespace carpark
