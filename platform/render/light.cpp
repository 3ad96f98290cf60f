/*
 * Registers a light with the renderer while it is enabled and takes its direction from its
 * object's forward axis.
 */
#include "platform/render/light.hpp"

#include "platform/render/renderer.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

void Light::describe(Describe<Light>& d) {
    d.field("lightType", &Light::type).field("color", &Light::color).field("intensity", &Light::intensity);
}

void Light::on_enable() { app().system<Renderer>().add(this); }

// With no renderer found there is nothing to leave.
void Light::on_disable() {
    if (auto* r = app().find_system<Renderer>()) r->remove(this);
}

glm::vec3 Light::direction() const { return game_object().forward(); }

}  // namespace sy
