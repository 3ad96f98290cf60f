#pragma once
// The par stored with a level is the expert autopilot's time on it: after the autopilot has finished a level,
// its run is the track's best, it takes gold, and the par is not so far above it that gold comes for nothing.
#include <gtest/gtest.h>

#include <cstdio>

#include "core/best_times.hpp"

namespace sy::test {

inline void expect_expert_takes_par(GameMode mode, int level, float par) {
    const std::optional<float> best = BestTimes::Best(mode, level);
    ASSERT_TRUE(best) << "the finished run was not recorded";
    std::printf("par %s/%d: expert %.2f s, par %.1f s\n", enum_name(mode).c_str(), level, *best, par);
    EXPECT_LE(*best, par) << "the expert misses gold: measure the par again (tools/level_par.py)";
    EXPECT_GE(*best * 1.1f, par) << "the par is far above the expert's time: measure it again (tools/level_par.py)";
}

}  // namespace sy::test
