#pragma once
// Services answer from their own threads: step frames while giving them wall-clock time.
#include <chrono>
#include <functional>
#include <thread>

#include "platform/scene/app.hpp"

namespace sy::test {

inline bool step_until_real(App& app, const std::function<bool()>& pred, double wall_seconds = 10.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wall_seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (pred()) return true;
        app.step_frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
}

}  // namespace sy::test
