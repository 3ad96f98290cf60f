/*
 * Measures how much of a driving line a run has covered. reset ties it to a line, observe moves
 * the furthest distance reached forward as the car drives, and fraction divides that by the last
 * point's distance.
 */
#include "driving/level/level_progress.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace sy {

namespace {
constexpr float kLookAhead = 40.0f;  // metres past the furthest point a car may be credited with at once
}

// The line is kept by pointer, not copied, so it must outlive its use here; null is allowed and
// makes known() false.
void LevelProgress::reset(const std::vector<TrackLinePoint>* line) {
    line_ = line;
    furthest_ = 0.0f;
}

void LevelProgress::observe(const glm::vec3& car) {
    if (!known()) return;
    for (const TrackLinePoint& p : *line_) {
        if (p.distance <= furthest_) continue;
        // furthest_ may grow during this loop, so the window slides: from 100 m, crediting a point
        // at 130 m extends it to 170 m.
        if (p.distance > furthest_ + kLookAhead) break;
        const float reach = std::max(6.0f, p.width);
        if (glm::length(car - p.position) <= reach) furthest_ = p.distance;
    }
}

void LevelProgress::start_at(const glm::vec3& car) {
    if (!known()) return;
    float best = -1.0f;
    for (const TrackLinePoint& p : *line_) {
        const float d = glm::length(car - p.position);
        if (best < 0.0f || d < best) {
            best = d;
            furthest_ = p.distance;
        }
    }
}

float LevelProgress::fraction() const {
    if (!known()) return 0.0f;
    const float total = line_->back().distance;
    return total > 0.0f ? std::clamp(furthest_ / total, 0.0f, 1.0f) : 0.0f;
}

std::string LevelProgress::FailPitch(float fraction, float seconds) {
    // Rounded down, so 0.849 gives 84 and misses "So close!".
    const int percent = static_cast<int>(std::floor(std::clamp(fraction, 0.0f, 1.0f) * 100.0f));
    const int secs = static_cast<int>(std::lround(std::max(0.0f, seconds)));
    const std::string made = "You made it " + std::to_string(percent) + "% of the way";
    if (percent >= 85) return "So close! " + made + ".";
    return made + " in " + std::to_string(secs) + " s.\nTry again!";
}

}  // namespace sy
