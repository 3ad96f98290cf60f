#include "driving/parking/parking_complete.hpp"

#include <algorithm>
#include <cmath>

#include <algorithm>

#include "core/game_manager.hpp"
#include "driving/parking/parking_hud.hpp"
#include "driving/car/player_body.hpp"
#include "platform/physics3d/collider3d.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/image.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace sy {

void ParkingComplete::describe(Describe<ParkingComplete>& d) {
    d.field("Sparkls", &ParkingComplete::Sparkls).field("confetiParticles", &ParkingComplete::confetiParticles);
}

void ParkingComplete::start() {
    Sparkls = Handle<GameObject>(app().find("Confetti_02"));
    confetiParticles = Handle<GameObject>(app().find("ConfettiBlastRainbow"));
}

float ParkingComplete::fill() const {
    const ParkingHud hud = parking_hud(app());
    return hud.fill ? hud.fill->fillAmount : 0.0f;
}

void ParkingComplete::on_trigger_enter(Collider3D& other) {
    if (!is_player_body(other) || GameManager::Instance().GameStatus == "Complete") return;
    if (GameObject* panel = parking_hud(app()).panel) panel->set_active(true);
}

void ParkingComplete::on_trigger_stay(Collider3D& other) {
    if (!is_player_body(other) || done_) return;
    // A level lost by its fourth touch stays lost: a car left standing in the bay must not fill the bar on
    // and report a completion, which would put "could not be finished" over the real reason.
    if (GameManager::Instance().GameStatus == "Loose") return;
    const ParkingHud hud = parking_hud(app());
    if (!hud.fill) return;
    // Counted in physics steps, not timed sequences (which land on a frame), so a replay parks in the
    // same step as the run it replays.
    if (hud.fill->fillAmount < 1.0f) {
        ++stays_;
        const int delay = static_cast<int>(std::lround(kFillDelay / app().time().fixed_delta_time));
        hud.fill->fillAmount = std::min(1.0f, kFillStep * static_cast<float>(std::max(0, stays_ - delay)));
        return;
    }
    done_ = true;
    auto* car = body_root(other).get_component<VehicleController>();
    if (car) car->SetCanControl(false);
    playerCar = Handle<VehicleController>(car);
    GameManager::Instance().TaskComplete();
    GameManager::Instance().playerLifeParkingMode = 0;
    start_routine(Celebrate());
    if (auto* box = game_object().get_component<Collider3D>()) box->set_enabled(false);
    app().log().log("..........Complete Level.......");
}

void ParkingComplete::on_trigger_exit(Collider3D& other) {
    if (!is_player_body(other)) return;
    const ParkingHud hud = parking_hud(app());
    if (hud.panel) hud.panel->set_active(false);
    if (hud.fill && hud.fill->fillAmount < 1.0f) {
        stays_ = 0;
        hud.fill->fillAmount = 0.0f;
        app().log().log(".......... exit .......");
    }
}

Routine ParkingComplete::Celebrate() {
    co_await wait_seconds(0.2f);
    if (VehicleController* car = playerCar.get())
        if (auto* body = car->game_object().get_component<Rigidbody>()) body->set_kinematic(true);
    co_await wait_seconds(0.25f);
    if (GameObject* s = Sparkls.get())
        for (ParticleSystem* p : s->get_components_in_children<ParticleSystem>(true)) p->Play();
    if (GameObject* c = confetiParticles.get())
        if (auto* p = c->get_component<ParticleSystem>()) p->Play();
}

}  // namespace sy
