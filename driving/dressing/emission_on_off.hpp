#pragma once
// Blinking lights: switches the glow of the given materials on and off at a steady beat while active.
#include <string>
#include <vector>

#include "platform/scene/behaviour.hpp"

namespace sy {

class EmissionOnOff : public Behaviour {
public:
    static void describe(Describe<EmissionOnOff>& d) {
        d.field("EmissionMaterial", &EmissionOnOff::EmissionMaterial).field("Delay", &EmissionOnOff::Delay);
    }
    std::vector<std::string> EmissionMaterial;  // material names of content/materials
    float Delay = 0.5f;

    void on_enable() override;
    bool lit() const { return lit_; }

private:
    Routine Blink();
    void set_emission(bool on);
    bool lit_ = false;
};

}  // namespace sy
