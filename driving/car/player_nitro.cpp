#include "driving/car/player_nitro.hpp"

#include <sstream>

#include <glm/geometric.hpp>

#include "platform/physics3d/physics3d.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/scene/app.hpp"

namespace sy {

// Operations called by name take at most one argument, so ActivateNitro (two) is for code only.
void PlayerNitro::describe(Describe<PlayerNitro>& d) {
    d.field("nitroParticles", &PlayerNitro::nitroParticles)
        .field("increaseInVelocity", &PlayerNitro::increaseInVelocity)
        .field("velocityBeforeNitro", &PlayerNitro::velocityBeforeNitro)
        .field("activated", &PlayerNitro::activated)
        .op("ApplyInstantForce", &PlayerNitro::ApplyInstantForce)
        .op("DeactivateNitro", &PlayerNitro::DeactivateNitro);
}

void PlayerNitro::awake() { thisRb = game_object().get_component<Rigidbody>(); }

void PlayerNitro::ActivateNitro(float durationInSeconds, float increase) {
    // The particles stay on after the boost: nothing hides them again.
    for (const auto& h : nitroParticles)
        if (GameObject* g = h.get()) g->set_active(true);
    increaseInVelocity = increase;
    velocityBeforeNitro = thisRb ? glm::length(thisRb->velocity()) : 0.0f;
    std::ostringstream line;
    line << "Velocity Before " << velocityBeforeNitro;
    app().log().log(line.str());
    activated = true;
    cancel_invoke("DeactivateNitro");
    invoke("DeactivateNitro", durationInSeconds);
}

void PlayerNitro::update() {
    if (!activated || !thisRb) return;
    thisRb->set_velocity(game_object().forward() * (velocityBeforeNitro + increaseInVelocity));
}

void PlayerNitro::ApplyInstantForce(float fAmount) {
    if (!thisRb) return;
    // A body not yet in the world (the car's first frame) would drop the push.
    app().system<Physics3D>().ensure_built(*thisRb);
    thisRb->add_force(game_object().forward() * (thisRb->mass * fAmount), ForceMode::Impulse);
}

}  // namespace sy
