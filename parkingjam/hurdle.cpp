#include "parkingjam/hurdle.hpp"

#include "platform/scene/game_object.hpp"

namespace sy {

int LotDirectionOf(const glm::vec3& e) {
    // Exact comparison: a stored pose is either one of the four or none of them.
    if (e.x != 0.0f || e.z != 0.0f) return -1;
    if (e.y == 0.0f) return 0;
    if (e.y == 180.0f || e.y == -180.0f) return 1;
    if (e.y == 90.0f || e.y == -270.0f) return 2;
    if (e.y == 270.0f || e.y == -90.0f) return 3;
    return -1;
}

void Hurdle::on_enable() {
    // The pose is read back from the rotation, so compare its axes rather than euler angles that may come
    // back in another of their equal forms.
    const GameObject& g = game_object();
    const glm::vec3 up = g.up(), f = g.forward();
    int d = -1;
    if (up.y > 0.9999f) {
        if (f.z > 0.9999f) d = 0;
        else if (f.z < -0.9999f) d = 1;
        else if (f.x > 0.9999f) d = 2;
        else if (f.x < -0.9999f) d = 3;
    }
    forwardAlongPositiveZ = d == 0;
    forwardAlongNegativeZ = d == 1;
    forwardAlongPositiveX = d == 2;
    forwardAlongNegativeX = d == 3;
}

}  // namespace sy
