#pragma once
// How far along its level a car has come: the furthest point of the track's driving line reached so far
// (a point counts when the car is within reach of it, and no more than a short way past the furthest one,
// so a road that passes over another does not jump ahead), and what the fail card says about the run.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "driving/track/track_builder.hpp"

namespace sy {

class LevelProgress {
public:
    void reset(const std::vector<TrackLinePoint>* line);
    void observe(const glm::vec3& car);
    // A run that starts part way (at a checkpoint): the nearest point of the line counts as reached.
    void start_at(const glm::vec3& car);
    bool known() const { return line_ && line_->size() > 1; }
    float fraction() const;  // 0..1 of the line's length

    // The fail card's line: the share of the level made and the seconds it took; "So close!" only near the end.
    static std::string FailPitch(float fraction, float seconds);

private:
    const std::vector<TrackLinePoint>* line_ = nullptr;
    float furthest_ = 0.0f;  // metres along the line
};

}  // namespace sy
