/*
 * NOS is the one switch here: ActivateNitro, EndTimedNitro and nos_hook work by changing it, and
 * fixed_update turns it into a push, flames and sound. Flames and sound are compared with their
 * present state, so they can stop as soon as NOS is found clear. Reaching maxVelocity clears NOS
 * as well, which ends a boost before its time is up.
 */
#include "driving/car/vehicle_nitro.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/scene/app.hpp"

namespace sy {

void VehicleNitro::describe(Describe<VehicleNitro>& d) {
    d.field("mode", &VehicleNitro::mode)
        .field("forceValue", &VehicleNitro::forceValue)
        .field("maxVelocity", &VehicleNitro::maxVelocity)
        .field("key", &VehicleNitro::key)
        .field("AfterBurnerEffects", &VehicleNitro::AfterBurnerEffects)
        .field("NOS", &VehicleNitro::NOS)
        .field("nitroAudioSource", &VehicleNitro::nitroAudioSource)
        .op("EndTimedNitro", &VehicleNitro::EndTimedNitro);
}

void VehicleNitro::awake() { m_rigidBody = game_object().get_component<Rigidbody>(); }

// set_flames switches the whole list together, so the first entry answers for all of it.
bool VehicleNitro::flames_on() const {
    GameObject* first = AfterBurnerEffects.empty() ? nullptr : AfterBurnerEffects.front().get();
    return first && first->active_self();
}

void VehicleNitro::set_flames(bool on) {
    for (const auto& h : AfterBurnerEffects) {
        GameObject* g = h.get();
        if (!g) continue;
        g->set_active(on);
        for (auto* p : g->get_components_in_children<ParticleSystem>(true)) on ? p->Play() : p->Stop();
    }
}

void VehicleNitro::fixed_update() {
    if (!m_rigidBody) m_rigidBody = game_object().get_component<Rigidbody>();
    // Must come before NOS is tested, so that a value put in by the hook decides this same step.
    if (nos_hook) nos_hook(NOS);
    AudioSource* sound = nitroAudioSource ? nitroAudioSource.get()->get_component<AudioSource>() : nullptr;
    if (!NOS) {
        if (flames_on()) set_flames(false);
        if (sound && sound->is_playing()) sound->stop();
        return;
    }
    if (m_rigidBody && glm::length(m_rigidBody->velocity()) < maxVelocity) {
        // With forceValue 10 and mass 1000, Acceleration applies a force of 10000, which is 10
        // units of acceleration at any mass; Impulse adds only 10 / 1000 = 0.01 to the speed per
        // step.
        const glm::vec3 push = game_object().forward() * forceValue;
        // The acceleration is per step, like a force applied each physics step.
        if (mode == Mode::Acceleration) m_rigidBody->add_force(push * m_rigidBody->mass, ForceMode::Force);
        else m_rigidBody->add_force(push, ForceMode::Impulse);
        if (!flames_on()) set_flames(true);
    } else {
        // Flames go out on the next step, through the !NOS branch.
        NOS = false;
    }
    if (sound && !sound->is_playing()) sound->play();
}

void VehicleNitro::ActivateNitro(float duration, float extraForceAmount, float maxVelocityToMaintain) {
    forceValue = extraForceAmount;
    maxVelocity = maxVelocityToMaintain;
    NOS = true;
    // Without this, a 3 s boost begun 2 s into an earlier 3 s one would end after 1 s.
    cancel_invoke("EndTimedNitro");
    invoke("EndTimedNitro", duration);
}

}  // namespace sy
