/*
 * Loses the run, or resets the car in free mode, once the car's root object is outside a box
 * around the level's meshes. The box is measured once at the start, so meshes that move or appear
 * later do not change it; each physics step then tests the active player's car against it.
 */
#include "driving/level/level_area.hpp"

#include "core/game_manager.hpp"
#include "driving/level/vela_game_controller.hpp"
#include "platform/render/mesh_filter.hpp"
#include "platform/scene/app.hpp"
#include "platform/vehicle/chase_camera.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"

namespace sy {

void LevelArea::start() { measure(); }

void LevelArea::measure() {
    area_ = Bounds{};
    for (MeshFilter* f : game_object().get_components_in_children<MeshFilter>())
        if (f->mesh && !f->mesh->bounds().empty) area_.add(f->mesh->bounds().transformed(f->game_object().world_matrix()));
    if (area_.empty) {
        app().log().warning(game_object().path() + ": LevelArea: the level has no meshes; nothing is watched");
        return;
    }
    // With the default margins, meshes spanning (0, 0, 0) to (100, 20, 500) give (-40, -10, -40)
    // to (140, 20, 540).
    area_.min -= glm::vec3(margin, floorDepth, margin);
    area_.max += glm::vec3(margin, 0.0f, margin);
}

bool LevelArea::contains(const glm::vec3& p) const {
    // With nothing measured every point counts as inside, so a level without meshes is never lost
    // here.
    if (area_.empty) return true;
    return p.x >= area_.min.x && p.x <= area_.max.x && p.z >= area_.min.z && p.z <= area_.max.z && p.y >= area_.min.y;
}

void LevelArea::fixed_update() {
    GameManager& gm = GameManager::Instance();
    if (gm.GameStatus) return;
    VehicleController* car = VehicleSettings::of(app()).active_player.get();
    if (!car) return;
    // During the cut-scene and the countdown the car stands where the scene puts it.
    if (!armed_) {
        // Control is needed only once: losing it later does not stop the watch.
        if (!car->can_control) return;
        armed_ = true;
    }
    GameObject& root = *car->game_object().root();
    if (contains(root.position())) return;
    if (gm.currentGameMode == GameMode::FREE) {
        app().log().log("Resetting player car...");
        if (auto* c = app().find_object_of_type<Vela_GameController>()) c->ResetPlayerCar();
        return;
    }
    const glm::vec3 p = root.position();
    app().log().log("LevelArea: the car left the level at (" + std::to_string(static_cast<int>(p.x)) + ", " +
                    std::to_string(static_cast<int>(p.y)) + ", " + std::to_string(static_cast<int>(p.z)) + ")");
    gm.GameLoose(kFallReason);
    if (auto* cam = app().find_object_of_type<ChaseCamera>()) cam->RemoveTarget();
}

}  // namespace sy
