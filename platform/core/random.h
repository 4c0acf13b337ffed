#pragma once
// The engine's random generator: seedable, so a run can be repeated exactly.
#include <cstdint>
#include <random>

namespace carpark {

class Random {
public:
    explicit Random(uint32_t seed = 5489u) : gen_(seed) {}
    void Seed(uint32_t seed) { gen_.seed(seed); }

    // Integer from minInclusive to maxExclusive; an empty range gives minInclusive.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
        return static_cast<int>(minInclusive + static_cast<int64_t>(gen_() % span));
    }
    // Float from min to max, both inclusive.
    float Range(float min, float max) { return min + (max - min) * Value(); }
    // Float from 0 to 1 inclusive.
    float Value() { return static_cast<float>(gen_()) / static_cast<float>(std::mt19937::max()); }

private:
    std::mt19937 gen_;
};

}  // namespace carpark
