/*
 * Hides the pad's meshes and fires the boost when the player's car enters, and shows the meshes
 * again when it leaves. The collider stays on throughout, so the pad works on the next pass. The
 * boost goes to the active player's car from VehicleSettings, not to the object behind the
 * entering collider.
 */
#include "driving/stunts/nitro_triggerer.hpp"

#include "driving/car/player_body.hpp"
#include "driving/car/vehicle_nitro.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/scene/app.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"

namespace sy {

void NitroTriggerer::start() { thisAudioSource = game_object().get_component<AudioSource>(); }

void NitroTriggerer::show(bool on) {
    for (auto* r : game_object().get_components_in_children<MeshRenderer>(true)) r->set_enabled(on);
}

void NitroTriggerer::on_trigger_enter(Collider3D& other) {
    if (!is_player_body(other, "Player")) return;
    if (thisAudioSource) thisAudioSource->play();
    show(false);
    if (VehicleController* car = VehicleSettings::of(app()).active_player.get())
        if (auto* n = car->game_object().get_component<VehicleNitro>()) n->ActivateNitro(durationOfNitro, forceAmount, 50.0f);
}

void NitroTriggerer::on_trigger_exit(Collider3D& other) {
    if (is_player_body(other, "Player")) show(true);
}

}  // namespace sy
