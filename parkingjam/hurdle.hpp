#pragma once
// A fixed obstacle of the lot (kerb, cone, barrier, tree): knows which way it faces, so a vehicle that
// runs into it can make it wobble the right way.
#include <glm/vec3.hpp>

#include "platform/scene/behaviour.hpp"

namespace sy {

// Which of the four lot directions the exact euler angles name: 0 +Z, 1 -Z, 2 +X, 3 -X, -1 none.
int LotDirectionOf(const glm::vec3& euler);

class Hurdle : public Behaviour {
public:
    static void describe(Describe<Hurdle>& d) {
        d.field("forwardAlongPositiveX", &Hurdle::forwardAlongPositiveX)
            .field("forwardAlongNegativeX", &Hurdle::forwardAlongNegativeX)
            .field("forwardAlongPositiveZ", &Hurdle::forwardAlongPositiveZ)
            .field("forwardAlongNegativeZ", &Hurdle::forwardAlongNegativeZ);
    }
    bool forwardAlongPositiveX = false;
    bool forwardAlongNegativeX = false;
    bool forwardAlongPositiveZ = false;
    bool forwardAlongNegativeZ = false;

    void on_enable() override;
};

}  // namespace sy
