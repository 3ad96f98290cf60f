#include "driving/race/vehicle_stats.hpp"

#include <glm/geometric.hpp>

#include "core/game_manager.hpp"
#include "driving/level/driving_random.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/vehicle/waypoint_path.hpp"

namespace sy {

void VehicleStats::describe(Describe<VehicleStats>& d) {
    d.field("racerName", &VehicleStats::racerName)
        .field("avatar", &VehicleStats::avatar)
        .field("randomizeRacerName", &VehicleStats::randomizeRacerName)
        .field("rank", &VehicleStats::rank)
        .field("waypointsContainer", &VehicleStats::waypointsContainer)
        .field("currentWaypoint", &VehicleStats::currentWaypoint)
        .op("TargetReached", &VehicleStats::TargetReached);
}

namespace {
bool in_race() { return GameManager::Instance().currentGameMode == GameMode::Hard; }
}  // namespace

void VehicleStats::start() {
    if (randomizeRacerName) racerName = racerNames[static_cast<size_t>(random_index(app(), static_cast<int>(racerNames.size())))];
    if (!in_race()) return;
    if (!waypointsContainer) waypointsContainer = Handle<WaypointPath>(app().find_object_of_type<WaypointPath>());
    if (WaypointPath* path = waypointsContainer.get()) totalPathDistance = path->length_from(0);
}

void VehicleStats::update() {
    if (!isRaceCompleted) levelElapsedTime += app().time().delta_time;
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

void VehicleStats::TargetReached() {
    if (isRaceCompleted) return;
    isRaceCompleted = true;
    finishedAt_ = app().time().time;
}

}  // namespace sy
