#pragma once
// The chase camera rig: follows a car from behind and above, smoothed. Its camera is a child of the rig.
// The pivot (the camera's placement inside the rig) can be moved to another view; following the car's
// rotation about X or Y can be switched off. It looks at a point `lookAhead` metres in front of the car and
// `lookHeight` above it (a negative height: 0.35 of `height`), so a high rig can show the road ahead.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

class ChaseCamera : public Behaviour {
public:
    static void describe(Describe<ChaseCamera>& d) {
        d.field("target", &ChaseCamera::target)
            .field("distance", &ChaseCamera::distance)
            .field("height", &ChaseCamera::height)
            .field("positionDamping", &ChaseCamera::position_damping)
            .field("rotationDamping", &ChaseCamera::rotation_damping)
            .field("followRotationX", &ChaseCamera::follow_rotation_x)
            .field("followRotationY", &ChaseCamera::follow_rotation_y)
            .field("pivot", &ChaseCamera::pivot)
            .field("lookAhead", &ChaseCamera::look_ahead)
            .field("lookHeight", &ChaseCamera::look_height)
            .op("RemoveTarget", &ChaseCamera::RemoveTarget)
            .op("NextView", &ChaseCamera::NextView);
    }

    Handle<GameObject> target;
    float distance = 6.5f;
    float height = 2.2f;
    float position_damping = 6.0f;
    float rotation_damping = 4.0f;
    bool follow_rotation_x = false;
    bool follow_rotation_y = true;
    Handle<GameObject> pivot;  // the camera object inside the rig; the first child when not set
    float look_ahead = 0.0f;
    float look_height = -1.0f;

    void set_target(GameObject* car);
    void RemoveTarget() { target.reset(); }
    // The player's camera binding (C, a pad's X) steps through the rig's view, a wide one and a close one.
    void NextView();
    int view() const { return view_; }
    float view_distance() const;
    float view_height() const;
    // Moves the pivot to a local placement at `speed` (per second, real time when `unscaled`).
    void move_pivot(const glm::vec3& local_position, const glm::quat& local_rotation, float speed, bool unscaled);
    void reset_pivot();
    // Jumps to the follow placement at once (after a respawn).
    void snap();

    void start() override;
    void late_update() override;

private:
    glm::vec3 look_point(const GameObject& car) const;
    glm::quat heading_{1, 0, 0, 0};
    bool has_pivot_goal_ = false;
    glm::vec3 pivot_goal_pos_{0.0f};
    glm::quat pivot_goal_rot_{1, 0, 0, 0};
    glm::vec3 pivot_home_pos_{0.0f};
    glm::quat pivot_home_rot_{1, 0, 0, 0};
    float pivot_speed_ = 1.0f;
    bool pivot_unscaled_ = false;
    int view_ = 0;
};

}  // namespace sy
