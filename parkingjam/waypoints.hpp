#pragma once
// A pedestrian walking back and forth along its line of waypoints. It stands still while a vehicle is
// right in front of it and walks on by itself once the way is clear.
#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/behaviour.hpp"

namespace sy {

class Animator;

class Waypoints : public Behaviour {
public:
    static void describe(Describe<Waypoints>& d);

    std::vector<Handle<GameObject>> waypoints;
    Handle<GameObject> player;
    int current = 0;
    float speed = 1.5f;
    float WPradius = 0.25f;
    Handle<GameObject> fwdRayPoint;
    float rayDistance = 0.1f;
    bool stopMove = false;
    bool isMovingReverse = false;
    glm::vec3 newScale{0.5f};
    Handle<Animator> anim;

    void awake() override;
    void start() override;
    void on_enable() override;
    void on_disable() override;
    void update() override;

protected:
    // What tells the two walker kinds apart.
    virtual int FirstWaypoint() const { return 0; }
    virtual float BoxHalfWidth(float scale_x) const { return scale_x * 0.5f; }
    virtual glm::vec3 MeasuredPosition() const;
    void set_move(bool on);
};

}  // namespace sy
