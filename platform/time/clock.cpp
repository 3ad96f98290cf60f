#include "platform/time/clock.hpp"

#include <algorithm>
#include <cmath>

namespace sy {

int Clock::begin_frame(double real_dt) {
    ++frame_count;
    unscaled_delta_time = static_cast<float>(real_dt);
    unscaled_time += real_dt;
    realtime_since_startup += real_dt;
    const double clamped = std::min<double>(real_dt, maximum_delta_time);
    const double scaled = clamped * std::max(0.0f, time_scale);
    delta_time = static_cast<float>(scaled);
    time += scaled;
    if (time_scale <= 0.0f || fixed_delta_time <= 0.0f) return 0;
    fixed_accumulator += scaled;
    // A long frame runs at most as many steps as maximum_delta_time allows; the rest is dropped.
    const int cap = std::max(1, static_cast<int>(std::ceil(maximum_delta_time * time_scale / fixed_delta_time)));
    int steps = 0;
    // A small tolerance keeps 1/60 s frames from drifting a step late through rounding.
    while (fixed_accumulator + 1e-9 >= fixed_delta_time && steps < cap) {
        fixed_accumulator -= fixed_delta_time;
        ++steps;
    }
    if (steps == cap) fixed_accumulator = std::min<double>(fixed_accumulator, fixed_delta_time);
    return steps;
}

}  // namespace sy
