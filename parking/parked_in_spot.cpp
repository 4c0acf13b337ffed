#include "parking/parked_in_spot.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "parking/course_result.h"
#include "platform/core/engine.h"
#include "platform/math/scalar.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace carpark {

namespace {

using Matrix3 = double[3][3];

// The matrix of `q * v` exactly as the quaternion product works it out, also for a turn that is
// not quite unit, in double.
void TurnMatrix(const Quaternion& q, Matrix3& out) {
    const double u[3] = {q.x, q.y, q.z}, w = q.w;
    auto cross = [](const double* a, const double* b, double* r) {
        r[0] = a[1] * b[2] - a[2] * b[1];
        r[1] = a[2] * b[0] - a[0] * b[2];
        r[2] = a[0] * b[1] - a[1] * b[0];
    };
    for (int j = 0; j < 3; ++j) {
        double v[3] = {0, 0, 0}, t[3], ut[3];
        v[j] = 1;
        cross(u, v, t);
        for (double& x : t) x *= 2;
        cross(u, t, ut);
        for (int i = 0; i < 3; ++i) out[i][j] = v[i] + w * t[i] + ut[i];
    }
}

// How much the product can stretch a vector: v + 2w(u x v) + 2u x (u x v) is (1 - n) v + n R v
// for a turn R, n = q.q.
double TurnStretch(const Quaternion& q) {
    double n = static_cast<double>(q.x) * q.x + static_cast<double>(q.y) * q.y + static_cast<double>(q.z) * q.z +
               static_cast<double>(q.w) * q.w;
    return std::fabs(1 - n) + n;
}

// out = a * b
void Multiply(const Matrix3& a, const Matrix3& b, Matrix3& out) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
}

double AbsSum(Vector3 v) { return std::fabs(static_cast<double>(v.x)) + std::fabs(v.y) + std::fabs(v.z); }

// The float walk into the spot's space is a few dozen roundings of 2^-24 each on values no larger
// than the point and the chain's positions, stretched by the levels: a thousandth of those covers
// it many times over.
constexpr double kRoundingShare = 1e-3;
// Far beyond a scene's sizes the float walk may overflow where the real numbers would not.
constexpr double kMaxGain = 1e6, kMaxReach = 1e12;

}  // namespace

void ParkedInSpot::OnStarted() {
    SceneObject* managerObject = engine().FindWithTag("Manager");
    course_ = managerObject ? managerObject->Get<CourseResult>() : nullptr;
    if (!course_)
        engine().log.Warning("ParkedInSpot on '" + object().name() +
                             "': no course result on an object tagged 'Manager'; the spot cannot end the course.");
}

bool ParkedInSpot::Inside(const SceneObject& car) const {
    const BoxCollider* box = box_.On(car);
    if (!box) return false;
    const Transform& carPose = car.transform();
    Vector3 c = box->center(), h = box->size() * 0.5f;
    // The answer is the poses' and the sizes' alone: a car at rest by a spot that stands still
    // gets the last one again, and the corner found out then is still the first found out.
    bool spotSame = KeepSpotMap();
    const AnswerOf of{c, h, size};
    if (spotSame && answered_ && std::memcmp(&of, &answerOf_, sizeof of) == 0 && carKey_.Same(carPose)) return answer_;
    bool inside = WalkCorners(carPose, c, h);
    carKey_.Take(carPose);
    answerOf_ = of;
    answered_ = true;
    answer_ = inside;
    return inside;
}

bool ParkedInSpot::WalkCorners(const Transform& carPose, Vector3 c, Vector3 h) const {
    // Every corner of the box, seen from above in the spot's own axes: a tilted car's shadow
    // counts, not only its bottom face.
    // Every corner must be in, so the order they are tried in changes nothing: the one found out
    // last time is tried first, as a car standing half in the spot keeps it out frame after frame.
    const float acrossLimit = size.x * 0.5f, alongLimit = size.y * 0.5f;
    for (int k = 0; k < 8; ++k) {
        int i = (firstOut_ + k) & 7;
        Vector3 corner{c.x + (i & 1 ? h.x : -h.x), c.y + (i & 2 ? h.y : -h.y), c.z + (i & 4 ? h.z : -h.z)};
        Vector3 world = carPose.TransformPoint(corner);
        bool out;
        if (Side side = Bounded(world, acrossLimit, alongLimit); side != Side::Unsure) {
            out = side == Side::Out;
        } else {
            // By its sides the walk itself decides, as every frame did before the bounds.
            Vector3 local = transform().InverseTransformPoint(world);
            out = std::fabs(local.x) > acrossLimit || std::fabs(local.z) > alongLimit;
        }
        if (out) {
            firstOut_ = i;
            return false;
        }
    }
    return true;
}

ParkedInSpot::Side ParkedInSpot::Bounded(Vector3 world, float acrossLimit, float alongLimit) const {
    const SpotMap& map = spotMap_;
    if (!map.bounded) return Side::Unsure;
    double reach = map.reach + AbsSum(world);
    if (!(reach < kMaxReach)) return Side::Unsure;  // NaN included
    double margin = kRoundingShare * map.gain * map.gain * (1 + reach);
    const double w[3] = {world.x, world.y, world.z};
    auto row = [&](int r) { return map.m[r][0] * w[0] + map.m[r][1] * w[1] + map.m[r][2] * w[2] + map.t[r]; };
    double across = std::fabs(row(0)), along = std::fabs(row(2));
    // The float walk's answer lies within the margin of these.
    if (across - margin > acrossLimit || along - margin > alongLimit) return Side::Out;
    if (across + margin < acrossLimit && along + margin < alongLimit) return Side::In;
    return Side::Unsure;
}

bool ParkedInSpot::KeepSpotMap() const {
    const Transform& spot = transform();
    if (spotKey_.Same(spot)) return true;
    spotKey_.Take(spot);
    // InverseTransformPoint works from the root down: p = D Inverse(q) (p - position) at each
    // level, D dividing by the level's scale.
    constexpr int kMax = SpotMap::kMaxLevels;
    const Transform* chain[kMax];
    int n = 0;
    for (const Transform* at = &spot; at; at = at->parent()) {
        if (n == kMax) break;
        chain[n++] = at;
    }
    SpotMap& map = spotMap_;
    const bool whole = n < kMax || !chain[kMax - 1]->parent();  // none deeper than the bounds take
    Matrix3 a = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double t[3] = {0, 0, 0};
    map.gain = 1;
    map.reach = 0;
    for (int k = n - 1; k >= 0; --k) {
        const Quaternion inverse = Inverse(chain[k]->LocalRotation());
        Matrix3 turn, next;
        TurnMatrix(inverse, turn);
        Vector3 s = chain[k]->LocalScale();
        // As InverseTransformPoint divides: by exactly 1 not at all, by 0 to nothing.
        auto inverseOf = [](float v) { return v == 1 ? 1.0 : v == 0 ? 0.0 : 1.0 / v; };
        const double shrink[3] = {inverseOf(s.x), inverseOf(s.y), inverseOf(s.z)};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) turn[i][j] *= shrink[i];
        Vector3 p = chain[k]->LocalPosition();
        const double shifted[3] = {t[0] - p.x, t[1] - p.y, t[2] - p.z};
        for (int i = 0; i < 3; ++i) t[i] = turn[i][0] * shifted[0] + turn[i][1] * shifted[1] + turn[i][2] * shifted[2];
        Multiply(turn, a, next);
        std::memcpy(a, next, sizeof a);
        double most = std::max({std::fabs(shrink[0]), std::fabs(shrink[1]), std::fabs(shrink[2])});
        map.gain *= std::max(1.0, TurnStretch(inverse) * most);
        map.reach += AbsSum(p);
    }
    std::memcpy(map.m, a, sizeof a);
    std::memcpy(map.t, t, sizeof t);
    map.bounded = whole && map.gain < kMaxGain && map.reach < kMaxReach;
    return false;
}

bool ParkedInSpot::Parked(const SceneObject& car) const {
    const Rigidbody* body = body_.On(car);
    float speedKmh = body ? Magnitude(body->velocity()) * kKmhPerMs : 0.0f;
    return speedKmh < maxSpeedKmh && Inside(car);
}

void ParkedInSpot::OnFrame() {
    if (!course_ || course_->over()) return;
    const Time& time = engine().time;
    // Paused: the game's time stands still, and so does the hold.
    if (time.timeScale == 0) return;
    if (!car_) car_ = engine().FindWithTag("Player");  // spawned after the scene starts
    SceneObject* car = car_.get();
    if (!car || !car->activeInHierarchy() || !Parked(*car)) {
        holding_ = false;
        return;
    }
    if (!holding_) {
        holding_ = true;
        heldSince_ = time.time;
    }
    if (time.time - heldSince_ + Time::kEpsilon >= holdSeconds) course_->Win(*car);
}

}  // namespace carpark
