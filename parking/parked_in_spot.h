#pragma once
// On a course's parking spot: wins the course once the player's car has stood in it for a
// second. Parked means the car's footprint (its body's box seen from above) lies wholly inside
// the spot's rectangle and the car is slower than walking pace, frame after frame for
// `holdSeconds` of game time. A pause neither counts nor breaks the hold; leaving the
// rectangle or moving off breaks it.
#include "platform/core/behaviour.h"
#include "platform/core/kept_component.h"
#include "platform/core/ref.h"
#include "parking/pose_chain_key.h"
#include "platform/math/vector.h"

namespace carpark {

class BoxCollider;
class Transform;
class CourseResult;
class Rigidbody;
class SceneObject;

class ParkedInSpot : public Behaviour {
public:
    Vector2 size{3, 5};        // metres: across (the spot's x) and along (its z), centred on it
    float holdSeconds = 1.0f;  // of scaled time
    float maxSpeedKmh = 1.0f;

    // Whether the car stands parked in the spot in this frame.
    bool Parked(const SceneObject& car) const;
    // Whether the car's footprint lies wholly inside the rectangle, whatever its speed.
    bool Inside(const SceneObject& car) const;
    bool holding() const { return holding_; }

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    Ref<CourseResult> course_;
    Ref<SceneObject> car_;
    bool holding_ = false;
    double heldSince_ = 0;      // scaled time of the first parked frame of the hold
    mutable int firstOut_ = 0;  // the corner of the car's box last found outside the rectangle
    // Every corner through the spot's space, the first found out kept in firstOut_.
    bool WalkCorners(const Transform& carPose, Vector3 center, Vector3 half) const;
    // A world point's side of the rectangle by bounds that hold whatever the rounding of the walk
    // into the spot's space: only points by its sides need the walk itself.
    enum class Side { In, Out, Unsure };
    Side Bounded(Vector3 world, float acrossLimit, float alongLimit) const;
    // Brings spotMap_ up to the spot's chain of poses; whether it was already.
    bool KeepSpotMap() const;

    // World to spot space as real numbers, for the bounds, kept while the spot's chain reads the
    // same.
    struct SpotMap {
        static constexpr int kMaxLevels = 8;
        double m[3][3];
        double t[3];
        double gain;   // at least the stretch of the chain and of any part of it
        double reach;  // sum of the chain's position magnitudes
        bool bounded = false;
    };
    mutable SpotMap spotMap_;
    mutable PoseChainKey spotKey_;
    // The last answer and what it was for, beside the car's chain in carKey_.
    struct AnswerOf {
        Vector3 center, half;
        Vector2 size;
    };
    static_assert(sizeof(AnswerOf) == 8 * sizeof(float), "compared as bytes: no padding");
    mutable PoseChainKey carKey_;
    mutable AnswerOf answerOf_{};
    mutable bool answered_ = false;
    mutable bool answer_ = false;
    // The car's body and box, looked at every frame.
    KeptComponent<Rigidbody> body_;
    KeptComponent<BoxCollider> box_;
};

}  // namespace carpark
