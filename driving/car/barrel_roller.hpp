#pragma once
// On a car: drives its orientation through whole turns about one axis (a barrel roll, a flip or a spin)
// while its velocity carries on untouched, and brings it back upright on that axis at the end.
#include <glm/vec3.hpp>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class Rigidbody;
class ChaseCamera;

enum class RollDirection { Neutral = 0, Left = 1, Right = -1 };
enum class RollAxies { X = 0, Y = 1, Z = 2 };

template <>
struct EnumTraits<RollDirection> {
    static constexpr std::array names{"Right", "Neutral", "Left"};
    static constexpr int first = -1;
};
template <>
struct EnumTraits<RollAxies> {
    static constexpr std::array names{"X", "Y", "Z"};
};

class BarrelRoller : public Behaviour {
public:
    static void describe(Describe<BarrelRoller>& d);

    Handle<Rigidbody> thisRigidbody;  // the car's body; the one on this object when not set
    glm::vec3 initialRotation{0.0f};
    bool isDoingBarrelRoll = false;
    Handle<ChaseCamera> playerCam;    // found in the scene when not set

    void start() override;
    // Ignored while a roll runs.
    void DoBarrelRoll(RollAxies axies, RollDirection direction, int rollCount);

private:
    Routine Roll(RollAxies axies, RollDirection direction, int loops, float loop_duration);
    bool saved_follow_x_ = false;
    bool saved_follow_y_ = true;
};

}  // namespace sy
