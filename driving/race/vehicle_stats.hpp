#pragma once
// One racer of a race (the player's car or a computer opponent): its name and portrait, its race clock and
// how far along the track's waypoint path it has come. The finish line marks it finished (TargetReached);
// the rank manager writes its rank.
#include <algorithm>
#include <array>
#include <string>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/handle.hpp"
#include "platform/scene/value.hpp"
#include "platform/vehicle/waypoint_path.hpp"

namespace sy {


class VehicleStats : public Behaviour {
public:
    static void describe(Describe<VehicleStats>& d);

    // A waypoint counts as reached once it lies this close to the car, measured at the car's own height.
    static constexpr float kReachDistance = 15.0f;

    std::string racerName;
    std::string avatar;  // a picture below content/, as an Image's sprite
    bool randomizeRacerName = false;
    int rank = 0;
    Handle<WaypointPath> waypointsContainer;
    int currentWaypoint = 0;
    Color colour = Color::white();  // the car's paint: its name and swatch in the results table


    float ElapsedTime() const { return levelElapsedTime; }
    float PathProgressPercentage() const;
    bool IsRaceCompleted() const { return isRaceCompleted; }
    // Game time at which the racer crossed the finish line (TargetReached), or a negative value before.
    double FinishedAt() const { return finishedAt_; }
    // Seconds from the moment the car could first be driven ("GO!") to the line; negative before it crosses.
    double RaceTime() const { return finishedAt_ >= 0.0 && startedAt_ >= 0.0 ? finishedAt_ - startedAt_ : -1.0; }
    // A lap race's laps (0 in a race from start to finish), the laps this racer has completed and the one
    // it is on (1 .. RaceLaps()).
    int RaceLaps() const;
    int LapsDone() const { return lapsDone_; }
    int Lap() const { return RaceLaps() > 0 ? std::min(lapsDone_ + 1, RaceLaps()) : 0; }
    // How far short of a lap's finish line a racer's next waypoint may lie when it crosses the line for the
    // crossing to count as that lap: a car that turns back across the line does not gain one.
    static constexpr float kLapSlack = 50.0f;
    const std::array<const char*, 15>& RacerNames() const { return racerNames; }

    // Path length from the next waypoint to the last; 0 once the last waypoint is the next or passed.
    float GetDistanceFromLastPoint() const;
    void TargetReached();

    void start() override;
    void update() override;

private:
    std::array<const char*, 15> racerNames{"William", "James",  "Noah",   "Michael",  "Daniel",
                                           "Matthew", "Henry",  "Jack",   "Andrew",   "Robert",
                                           "Adam",    "Leonardo", "George", "Maxwell", "Alex"};
    float levelElapsedTime = 0.0f;
    float totalPathDistance = 0.0f;
    bool isRaceCompleted = false;
    double finishedAt_ = -1.0;
    double startedAt_ = -1.0;
    int lapsDone_ = 0;
};

}  // namespace sy
