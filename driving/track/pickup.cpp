/*
 * On the player's entry plays the sounds, grants the value by type, spawns the effect and hides
 * the pickup, which Respawn later shows again. The collider's enabled flag is the state of the
 * pickup: set_shown switches it together with the visuals, so a hidden one cannot be entered, and
 * available() reads it back. Delayed steps are called by name, and those names match the ops
 * registered in describe.
 */
#include "driving/track/pickup.hpp"

#include <cmath>
#include <random>

#include "driving/car/nitro_manager.hpp"
#include "driving/car/player_body.hpp"
#include "driving/level/vela_game_controller.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics3d/collider3d.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/scene/app.hpp"

namespace sy {

void Pickup::start() {
    thisAudioSource = game_object().get_component<AudioSource>();
    if (auto* c = app().find_object_of_type<Vela_GameController>()) gameController = Handle<Vela_GameController>(c);
}

void Pickup::update() {
    if (spinSpeed != 0.0f) game_object().rotate({0.0f, spinSpeed * app().time().delta_time, 0.0f});
}

bool Pickup::available() const {
    auto* c = game_object().get_component<Collider3D>();
    return c && c->enabled();
}

void Pickup::set_shown(bool on) {
    if (auto* c = game_object().get_component<Collider3D>()) c->set_enabled(on);
    for (auto* r : game_object().get_components_in_children<MeshRenderer>(true)) r->set_enabled(on);
    for (auto* p : game_object().get_components_in_children<ParticleSystem>(true)) p->set_enabled(on);
}

void Pickup::on_trigger_enter(Collider3D& other) {
    if (!is_player_body(other, tagToCompareOnTriggerEnter)) return;
    if (thisAudioSource && !impactFx.empty()) thisAudioSource->play_one_shot(impactFx);
    if (!voiceOverFxClips.empty()) invoke("PlayVoiceOver", 0.2f);
    Vela_GameController* gc = gameController.get();
    switch (pickupType) {
        case PickupType::Coin:
            // Fractions are dropped: a value of 9.9 gives 9 coins.
            if (gc) gc->OnCoinPicked(static_cast<int>(std::trunc(pickupValue)));
            break;
        case PickupType::Nitro:
            if (NitroManager* n = NitroManager::Instance()) n->AddNitroAmount(pickupValue);
            break;
        case PickupType::Star:
            if (gc) gc->OnStarCatched();
            break;
    }
    if (!pickupEffectToSpawn.empty())
        if (GameObject* fx = app().instantiate_prefab(pickupEffectToSpawn)) {
            fx->set_position(game_object().position());
            fx->set_rotation(glm::quat(1, 0, 0, 0));
            // The effect is a separate object, so hiding the pickup does not cut it short; it is
            // removed after 5 seconds.
            app().destroy(fx, 5.0f);
        }
    // Without destroyAfterUse the pickup stays out and grants again at the next entry. Without
    // respawnAfterTime it stays hidden until something calls Respawn.
    if (destroyAfterUse) {
        set_shown(false);
        if (respawnAfterTime) invoke("Respawn", respawnDuration);
    }
}

void Pickup::Respawn() { set_shown(true); }

void Pickup::PlayVoiceOver() {
    // The empty test is repeated because this can be called by name on its own, and size() - 1
    // would wrap round for an empty list.
    if (!thisAudioSource || voiceOverFxClips.empty()) return;
    std::uniform_int_distribution<size_t> pick(0, voiceOverFxClips.size() - 1);
    thisAudioSource->play_one_shot(voiceOverFxClips[pick(app().state<std::mt19937>())]);
}

}  // namespace sy
