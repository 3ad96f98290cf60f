#pragma once
// The driving game's random numbers: one generator per run, seeded from the App, so a test run repeats.
#include <random>
#include <vector>

#include "platform/scene/app.hpp"

namespace sy {

struct DrivingRandom {
    std::mt19937 rng;
    bool seeded = false;
};

inline std::mt19937& driving_rng(App& app) {
    DrivingRandom& r = app.state<DrivingRandom>();
    if (!r.seeded) {
        r.rng.seed(static_cast<std::mt19937::result_type>(app.options().seed ^ 0x5eedu));
        r.seeded = true;
    }
    return r.rng;
}

// A uniform index in [0, count); 0 when count is 0.
inline int random_index(App& app, int count) {
    if (count <= 1) return 0;
    return std::uniform_int_distribution<int>(0, count - 1)(driving_rng(app));
}

// A uniform whole number in [lo, hi].
inline int random_between(App& app, int lo, int hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(driving_rng(app));
}

}  // namespace sy
