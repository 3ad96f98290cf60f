#pragma once
// The run's random numbers for the game's picks (promoted games, loading tips, the test-drive car, flying
// coins): one generator per App, seeded from the App's seed, so a run started with the same seed repeats.
#include <random>

#include "platform/scene/app.hpp"

namespace sy {

struct RunRandom {
    std::mt19937 rng;
    bool seeded = false;
};

inline std::mt19937& run_random(App& app) {
    RunRandom& r = app.state<RunRandom>();
    if (!r.seeded) {
        const std::uint64_t s = app.options().seed;
        r.rng.seed(static_cast<std::mt19937::result_type>(s ^ (s >> 32)));
        r.seeded = true;
    }
    return r.rng;
}

}  // namespace sy
