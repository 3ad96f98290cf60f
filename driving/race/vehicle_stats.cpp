#include "driving/race/vehicle_stats.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "core/game_manager.hpp"
#include "driving/level/driving_random.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/waypoint_path.hpp"

namespace sy {

void VehicleStats::describe(Describe<VehicleStats>& d) {
    d.field("racerName", &VehicleStats::racerName)
        .field("avatar", &VehicleStats::avatar)
        .field("randomizeRacerName", &VehicleStats::randomizeRacerName)
        .field("rank", &VehicleStats::rank)
        .field("waypointsContainer", &VehicleStats::waypointsContainer)
        .field("currentWaypoint", &VehicleStats::currentWaypoint)
        .field("colour", &VehicleStats::colour)
        .op("TargetReached", &VehicleStats::TargetReached);
}

namespace {
bool in_race() { return GameManager::Instance().currentGameMode == GameMode::Hard; }
}  // namespace

void VehicleStats::start() {
    if (randomizeRacerName) {
        // Uniformly among the names no other racer of the scene carries yet, so a table never lists two
        // "Jack"s; the whole pool when every name is taken.
        std::vector<const char*> free;
        for (const char* n : racerNames) {
            bool taken = false;
            for (VehicleStats* other : app().find_objects_of_type<VehicleStats>())
                if (other != this && other->racerName == n) taken = true;
            if (!taken) free.push_back(n);
        }
        if (free.empty()) free.assign(racerNames.begin(), racerNames.end());
        racerName = free[static_cast<size_t>(random_index(app(), static_cast<int>(free.size())))];
    }
    if (!in_race()) return;
    if (!waypointsContainer) waypointsContainer = Handle<WaypointPath>(app().find_object_of_type<WaypointPath>());
    if (WaypointPath* path = waypointsContainer.get()) totalPathDistance = path->length_from(0);
}

void VehicleStats::update() {
    if (!isRaceCompleted) levelElapsedTime += app().time().delta_time;
    if (startedAt_ < 0.0)
        if (auto* car = game_object().get_component<VehicleController>(); car && car->can_control) startedAt_ = app().time().time;
    if (!in_race()) return;
    WaypointPath* path = waypointsContainer.get();
    if (!path) {
        waypointsContainer = Handle<WaypointPath>(app().find_object_of_type<WaypointPath>());
        if (WaypointPath* found = waypointsContainer.get()) totalPathDistance = found->length_from(0);
        return;
    }
    if (currentWaypoint < 0 || currentWaypoint >= path->count()) return;
    GameObject& car = game_object();
    glm::vec3 target = path->point(currentWaypoint);
    target.y = car.position().y;
    if (glm::length(car.inverse_transform_point(target)) < kReachDistance) ++currentWaypoint;
}

float VehicleStats::GetDistanceFromLastPoint() const {
    const WaypointPath* path = waypointsContainer.get();
    if (!path) return 0.0f;
    return path->length_from(currentWaypoint);
}

float VehicleStats::PathProgressPercentage() const {
    if (totalPathDistance <= 0.0f) return 0.0f;
    return (totalPathDistance - GetDistanceFromLastPoint()) / totalPathDistance * 100.0f;
}

int VehicleStats::RaceLaps() const {
    const WaypointPath* path = waypointsContainer.get();
    return path && path->lapPoints > 0 ? path->laps : 0;
}

void VehicleStats::TargetReached() {
    if (isRaceCompleted) return;
    if (const int laps = RaceLaps(); laps > 0) {
        // The line ends a lap only once the car has come round that lap's points to the line, short of it
        // by no more than kLapSlack.
        // A lap is its points and the hop from its last (the finish pad's end) to the next lap's first.
        const WaypointPath* path = waypointsContainer.get();
        const int n = path->lapPoints;
        const float hop = laps > 1 && path->count() > n ? glm::length(path->point(n) - path->point(n - 1)) : 0.0f;
        const float lap_length = (path->length_from(0) + hop) / static_cast<float>(laps);
        // The laps it has come round (one it crossed the line of unseen, as a car pushed over the line sideways,
        // counts at its next crossing): a crossing gains none unless the car has driven a lap since the last.
        const float driven = lap_length * static_cast<float>(laps) - GetDistanceFromLastPoint();
        const int round = std::clamp(static_cast<int>(std::floor((driven + kLapSlack) / lap_length)), 0, laps);
        if (round <= lapsDone_) return;
        lapsDone_ = round;
        if (lapsDone_ < laps) return;
    }
    isRaceCompleted = true;
    finishedAt_ = app().time().time;
}

}  // namespace sy
