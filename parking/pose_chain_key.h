#pragma once
// What a walk up a transform's parents reads: the local pose of the transform and of each parent.
// A world pose, or anything else worked out from that walk alone, holds to the bit while the
// chain reads the same, and comparing the poses costs far less than the walk's arithmetic.
//
//   if (!key_.Same(t)) { kept_ = t.Position(); key_.Take(t); }
#include <cstring>

#include "platform/core/transform.h"

namespace carpark {

class PoseChainKey {
public:
    // Whether the chain of `t` reads bit for bit as it did at the last Take.
    bool Same(const Transform& t) const {
        if (depth_ < 0) return false;
        int n = 0;
        for (const Transform* at = &t; at; at = at->parent(), ++n) {
            if (n == depth_) return false;
            Level level = Read(*at);
            if (std::memcmp(&level, &levels_[n], sizeof level) != 0) return false;
        }
        return n == depth_;
    }

    // Remembers the chain of `t`; one deeper than the key holds is never the same.
    void Take(const Transform& t) {
        int n = 0;
        for (const Transform* at = &t; at; at = at->parent(), ++n) {
            if (n == kMaxDepth) {
                depth_ = -1;
                return;
            }
            levels_[n] = Read(*at);
        }
        depth_ = n;
    }

    void Forget() { depth_ = -1; }

private:
    struct Level {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };
    static_assert(sizeof(Level) == 10 * sizeof(float), "compared as bytes: no padding");
    static Level Read(const Transform& t) { return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()}; }

    static constexpr int kMaxDepth = 8;
    Level levels_[kMaxDepth]{};
    int depth_ = -1;  // levels held; -1 while nothing is
};

}  // namespace carpark
