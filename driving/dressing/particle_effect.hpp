#pragma once
// Plays a particle effect each time its object is switched on.
#include "platform/render/particle_system.hpp"
#include "platform/scene/behaviour.hpp"

namespace sy {

class ParticleEffect : public Behaviour {
public:
    static void describe(Describe<ParticleEffect>& d) { d.field("ps", &ParticleEffect::ps); }
    Handle<ParticleSystem> ps;
    void on_enable() override {
        if (ParticleSystem* p = ps.get()) p->Play();
    }
};

}  // namespace sy
