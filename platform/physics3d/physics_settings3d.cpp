#include "platform/physics3d/physics_settings3d.hpp"

#include "platform/physics3d/physics3d.hpp"
#include "platform/scene/app.hpp"

namespace sy {

void PhysicsSettings3D::awake() { app().system<Physics3D>().set_substeps(substeps); }

// The next scene starts with the default again.
void PhysicsSettings3D::on_destroy() {
    if (auto* w = app().find_system<Physics3D>()) w->set_substeps(1);
}

}  // namespace sy
