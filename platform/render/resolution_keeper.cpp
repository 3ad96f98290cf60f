#include "platform/render/resolution_keeper.hpp"

#include <algorithm>
#include <cmath>

namespace sy {

void ResolutionKeeper::reset() {
    sum_ = 0.0;
    count_ = 0;
    fast_windows_ = 0;
    raise_after_ = 2;
    raised_last_ = false;
    scale_ = 1.0f;
}

void ResolutionKeeper::frame(double seconds) {
    if (!(seconds > 0.0) || seconds >= kHitch) return;
    sum_ += seconds;
    if (++count_ < kWindow) return;
    const double average = sum_ / count_;
    sum_ = 0.0;
    count_ = 0;
    // Steps of 0.05, so a picture size holds for a while instead of changing every window.
    auto snap = [](float s) { return std::floor(s * 20.0f + 1e-3f) / 20.0f; };
    if (average > slow_seconds && scale_ > min_scale) {
        if (raised_last_) {
            // The last raise made frames slow again: back to the size that held, and wait longer before
            // trying again.
            scale_ = std::max(min_scale, snap(scale_ - 0.05f + 1e-3f));
            raise_after_ = std::min(raise_after_ * 2, 64);
        } else {
            // The 3D part's cost goes with the number of pixels, the square of the scale.
            const float aimed = scale_ * static_cast<float>(std::sqrt(aim_seconds / average));
            scale_ = std::clamp(snap(std::min(aimed, scale_ - 0.05f)), min_scale, 1.0f);
        }
        raised_last_ = false;
        fast_windows_ = 0;
    } else if (average < fast_seconds && scale_ < 1.0f) {
        if (++fast_windows_ >= raise_after_) {
            scale_ = std::min(1.0f, snap(scale_ + 0.05f + 1e-3f));
            fast_windows_ = 0;
            raised_last_ = true;
        }
    } else {
        fast_windows_ = 0;
        if (average <= slow_seconds) raised_last_ = false;
    }
}

}  // namespace sy
