#pragma once
// Game time: scaled and unscaled frame deltas, the fixed step accumulator and frame counting.

namespace sy {

struct Clock {
    // Settings.
    float time_scale = 1.0f;
    float fixed_delta_time = 0.02f;
    float maximum_delta_time = 1.0f / 3.0f;  // a long frame counts as at most this much scaled time
    int target_frame_rate = -1;              // -1: platform default (vsync)
    bool deterministic = false;              // headless: every frame lasts exactly 1/60 s

    // Readings, updated by the App once per frame.
    float delta_time = 0.0f;           // scaled, clamped by maximum_delta_time
    float unscaled_delta_time = 0.0f;
    double time = 0.0;                 // scaled seconds since start
    double unscaled_time = 0.0;        // real seconds of game since start
    double fixed_time = 0.0;           // scaled time of the last fixed step
    double realtime_since_startup = 0.0;
    long long frame_count = 0;
    long long fixed_step_count = 0;
    bool in_fixed_step = false;

    // Advances the clock by one frame of real duration `real_dt`; returns how many fixed steps are due.
    int begin_frame(double real_dt);

    double fixed_accumulator = 0.0;
};

}  // namespace sy
