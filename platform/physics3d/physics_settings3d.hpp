#pragma once
// Scene-wide 3D physics settings, applied when the scene starts: Bullet steps per fixed step ("substeps").
#include "platform/scene/behaviour.hpp"

namespace sy {

class PhysicsSettings3D : public Behaviour {
public:
    int substeps = 1;
    static void describe(Describe<PhysicsSettings3D>& d) { d.field("substeps", &PhysicsSettings3D::substeps); }
    void awake() override;
    void on_destroy() override;
};

}  // namespace sy
