/*
 * Loads a track's best recorded run and shows it as a translucent copy of the player's car. Race
 * checks the recording, creates the object, copies the car's meshes through dress and places the
 * ghost at once; from then on late_update turns the count of fixed steps since that call into a
 * pose of the recording. Race must therefore be called at the moment the player's run begins, with
 * the active player's car already present.
 */
#include "driving/replay/ghost_car.hpp"

#include <filesystem>

#include <glm/gtc/matrix_inverse.hpp>

#include "core/best_times.hpp"
#include "driving/replay/run_recorder.hpp"
#include "platform/physics3d/bt_convert.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh_filter.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"

namespace sy {

GhostCar* GhostCar::Race(App& app, GameMode mode, int level) {
    const std::string path = RunRecorder::BestRunPath(mode, level);
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return nullptr;
    Replay run;
    std::string error;
    if (!Replay::read(path, run, error)) {
        app.log().warning("Best run refused (" + error + "); this track has no ghost until the next best time");
        return nullptr;
    }
    // A file can decode well and still belong to another track. The empty check also matters
    // later: late_update subtracts one from the unsigned pose count, which would wrap round at
    // zero.
    if (run.mode != mode || run.level != level || run.poses.empty()) {
        app.log().warning("Best run refused (" + path + ": it is a run of " + std::to_string(static_cast<int>(run.mode)) + "/" +
                          std::to_string(run.level) + ", not of this track)");
        return nullptr;
    }
    VehicleController* car = VehicleSettings::of(app).active_player.get();
    if (!car) return nullptr;
    GameObject* root = app.create_object("Ghost");
    auto* ghost = root->add_component<GhostCar>();
    ghost->run_ = std::move(run);
    // The ghost's clock is the number of fixed steps since this one, so it needs no timer of its
    // own.
    ghost->start_count_ = app.time().fixed_step_count;
    ghost->dress(car->game_object());
    // Places the ghost on its first pose now, so it is not left where the new object was created
    // until the next late update.
    ghost->late_update();
    app.log().log("Ghost of the best run (" + BestTimes::ClockText(ghost->run_.finish_seconds()) + ") on the track");
    return ghost;
}

// A see-through copy of every mesh of the model, placed as it sits on the model now.
void GhostCar::dress(GameObject& model) {
    const glm::mat4 to_model = glm::inverse(model.world_matrix());
    for (MeshRenderer* r : model.get_components_in_children<MeshRenderer>()) {
        MeshFilter* f = r->filter();
        // A renderer without a filter, mesh or material has nothing to copy and gets no part.
        if (!f || !f->mesh || !r->material) continue;
        GameObject* part = app().create_object("Part", &game_object());
        glm::vec3 pos;
        glm::quat rot;
        const glm::mat4 m = to_model * r->game_object().world_matrix();
        decompose(m, pos, rot);
        part->local_position = pos;
        part->local_rotation = rot;
        // The decomposition above supplies only position and rotation, so the scale is worked out
        // apart, relative to the model: a part at 3 on a model at 2 gets 1.5.
        part->local_scale = r->game_object().lossy_scale() / model.lossy_scale();
        part->add_component<MeshFilter>()->set_mesh(f->mesh);
        // The material is copied before it is tinted; changing the shared one would turn the
        // player's own car see-through.
        auto material = std::make_shared<Material>(*r->material);
        material->name += " (ghost)";
        material->transparent = true;
        material->color = Color(0.55f, 0.85f, 1.0f, kAlpha);
        auto* copy = part->add_component<MeshRenderer>();
        copy->color = Color(1.0f, 1.0f, 1.0f, kAlpha);
        copy->set_material(material);
    }
}

// Runs after the frame's updates and blends between fixed steps, so the ghost moves smoothly at
// any frame rate. Started at step 200, with the count now 212 and half a step in the accumulator,
// it asks for the pose at 12.5 steps.
void GhostCar::late_update() {
    const Clock& c = app().time();
    const float steps_in = static_cast<float>(c.fixed_step_count - start_count_) +
                           static_cast<float>(c.fixed_accumulator / std::max(1e-6f, c.fixed_delta_time));
    // After the best run's last pose it waits a moment at the line, then goes.
    const float last = static_cast<float>((run_.poses.size() - 1) * Replay::kPoseEvery);
    // Between the last pose and 50 steps later pose_at keeps returning the final pose, which is
    // what makes the ghost stand still before it is switched off.
    if (steps_in > last + 50.0f) {
        if (game_object().active_self()) game_object().set_active(false);
        return;
    }
    const ReplayPose p = run_.pose_at(steps_in);
    game_object().set_position(p.position);
    game_object().set_rotation(p.rotation);
}

}  // namespace sy
