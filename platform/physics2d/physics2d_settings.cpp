/*
 * Hands the settings of a scene object to the app's Physics2D once, when the object wakes. A field
 * changed later doesn't reach the world, since nothing here copies it again. Layer pairs are only
 * switched off here, never back on.
 */
#include "platform/physics2d/physics2d_settings.hpp"

#include "platform/physics2d/physics2d.hpp"
#include "platform/scene/app.hpp"

namespace sy {

void Physics2DSettings::describe(Describe<Physics2DSettings>& d) {
    d.field("gravity", &Physics2DSettings::gravity)
        .field("queriesHitTriggers", &Physics2DSettings::queriesHitTriggers)
        .field("velocityIterations", &Physics2DSettings::velocityIterations)
        .field("positionIterations", &Physics2DSettings::positionIterations)
        .field("continuousPhysics", &Physics2DSettings::continuousPhysics)
        .field("ignoreLayerCollisions", &Physics2DSettings::ignoreLayerCollisions);
}

void Physics2DSettings::awake() {
    Physics2D& phys = app().system<Physics2D>();
    phys.set_gravity(gravity);
    phys.queries_hit_triggers = queriesHitTriggers;
    phys.velocity_iterations = velocityIterations;
    phys.position_iterations = positionIterations;
    phys.world().SetContinuousPhysics(continuousPhysics);
    for (const auto& pair : ignoreLayerCollisions) {
        // Split at the first bar with spaces kept: "Ground|Water" has its bar at 6, giving
        // "Ground" and "Water". An entry without a bar is logged and skipped, and the rest still
        // apply.
        const size_t bar = pair.find('|');
        if (bar == std::string::npos) {
            app().log().warning("Physics2DSettings: \"" + pair + "\" is not \"LayerA|LayerB\"");
            continue;
        }
        phys.ignore_layer_collision(app().layer(pair.substr(0, bar)), app().layer(pair.substr(bar + 1)));
    }
}

}  // namespace sy
