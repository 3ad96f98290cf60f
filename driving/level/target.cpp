#include "driving/level/target.hpp"

#include "core/game_manager.hpp"
#include "core/screen_fader.hpp"
#include "driving/car/player_body.hpp"
#include "driving/race/rank_manager.hpp"
#include "driving/race/vehicle_stats.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/scene/app.hpp"
#include "platform/vehicle/chase_camera.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace sy {

void Target::start() {
    if (auto* cam = app().find_object_of_type<ChaseCamera>(true)) vehicleCam = Handle<ChaseCamera>(cam);
    if (GameObject* d = dancingcharacter.get()) d->set_active(false);
    if (GameObject* a = anicam.get()) a->set_active(false);
}

void Target::on_trigger_enter(Collider3D& other) {
    GameObject& root = body_root(other);
    // In a race every car that crosses the line has finished, in the order they cross it.
    VehicleStats* racer = root.get_component<VehicleStats>();
    if (racer) {
        racer->TargetReached();
        if (!racer->IsRaceCompleted()) return;  // a lap race's line, with laps still to go
    }
    if (!root.compare_tag("Player")) return;
    GameManager& gm = GameManager::Instance();
    if (gm.GameStatus) return;  // won already, or lost before the car got here
    if (RankManager* ranks = RankManager::Instance(); ranks && racer && gm.currentGameMode == GameMode::Hard) {
        ranks->UpdateRanks();  // the place is the one crossed in, not the last tenth of a second's
        if (racer->rank > RankManager::kWinningPlaces) {
            // Beaten: the race is lost, and the car brakes to a stop where it is, with no finish scene.
            app().log().log("Target: the player finished in place " + std::to_string(racer->rank) + " of " +
                            std::to_string(ranks->TotalRacers()));
            VehicleController* car = root.get_component_in_children<VehicleController>();
            if (car) car->SetCanControl(false);
            playerCar = Handle<VehicleController>(car);
            applyBraking = true;
            gm.GameLoose(kBeatenReason);
            return;
        }
    }
    if (GameObject* s = Sparkls.get()) {
        s->set_active(true);
        for (auto* p : s->get_components_in_children<ParticleSystem>(true)) p->Play();
    }
    VehicleController* car = other.game_object().get_component_in_parent<VehicleController>();
    if (car) car->SetCanControl(false);
    gm.TaskComplete();
    if (ChaseCamera* cam = vehicleCam.get()) cam->RemoveTarget();
    if (car) playerCar = Handle<VehicleController>(car);
    start_routine(FinishSequence());
}

Routine Target::FinishSequence() {
    co_await wait_seconds(0.5f);
    if (ScreenFader* f = ScreenFader::Instance()) f->FadeInOut(1.0f, 0.0f, {}, {});
    applyBraking = true;
    co_await wait_seconds(0.4f);
    if (ChaseCamera* cam = vehicleCam.get())
        if (auto* c = cam->game_object().get_component_in_children<Camera>(true)) c->game_object().set_active(false);
    if (GameObject* a = anicam.get()) a->set_active(true);
    if (GameObject* d = dancingcharacter.get()) d->set_active(true);
    VehicleController* car = playerCar.get();
    GameObject* pos = carPos.get();
    if (car && pos) {
        GameObject& go = car->game_object();
        go.set_parent(pos, false);
        go.local_position = glm::vec3(0.0f);
        go.local_rotation = glm::quat(1, 0, 0, 0);
        if (auto* rb = go.get_component<Rigidbody>()) {
            rb->set_velocity(glm::vec3(0.0f));
            rb->set_angular_velocity(glm::vec3(0.0f));
        }
    }
}

// Every physics step, not every frame: the car brakes the same way whatever the frame rate, and a replay
// runs out past the line as the run did.
void Target::fixed_update() {
    if (!applyBraking) return;
    VehicleController* car = playerCar.get();
    if (!car) return;
    car->set_inputs(0.0f, 1.0f, -0.8f, true);
    if (auto* rb = car->game_object().get_component<Rigidbody>()) rb->set_drag(20.0f);
}

}  // namespace sy
