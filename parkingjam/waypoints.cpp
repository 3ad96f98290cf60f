/*
 * Walks an object back and forth along a list of waypoints and holds it while something tagged
 * Draggable is ahead. Each frame update() looks ahead, sets the animation, picks the waypoint to
 * aim for, then turns and steps. A blocked object still turns and can still change its target.
 */
#include "parkingjam/waypoints.hpp"

#include <glm/geometric.hpp>

#include "platform/physics3d/physics3d.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/animator.hpp"

namespace sy {

void Waypoints::describe(Describe<Waypoints>& d) {
    d.field("waypoints", &Waypoints::waypoints)
        .field("player", &Waypoints::player)
        .field("current", &Waypoints::current)
        .field("speed", &Waypoints::speed)
        .field("WPradius", &Waypoints::WPradius)
        .field("fwdRayPoint", &Waypoints::fwdRayPoint)
        .field("rayDistance", &Waypoints::rayDistance)
        .field("stopMove", &Waypoints::stopMove)
        .field("isMovingReverse", &Waypoints::isMovingReverse)
        .field("anim", &Waypoints::anim);
}

void Waypoints::awake() {
    if (!anim) anim = game_object().get_component_in_children<Animator>(true);
}

void Waypoints::start() {
    const glm::vec3 s = game_object().local_scale;
    // Measured once here, so a later change of scale does not alter the box used in update().
    newScale = glm::vec3(BoxHalfWidth(s.x), s.y, s.z);
    current = FirstWaypoint();
}

void Waypoints::set_move(bool on) {
    if (Animator* a = anim.get()) a->set_bool("Move", on);
}

void Waypoints::on_enable() { set_move(true); }
void Waypoints::on_disable() { set_move(false); }

glm::vec3 Waypoints::MeasuredPosition() const { return game_object().position(); }

void Waypoints::update() {
    GameObject& self = game_object();
    stopMove = false;
    Physics3D& physics = app().system<Physics3D>();
    GameObject* ray_from = fwdRayPoint.get() ? fwdRayPoint.get() : &self;
    RaycastHit hit;
    if (physics.raycast(ray_from->position(), ray_from->forward(), rayDistance, hit) && hit.game_object &&
        hit.game_object->compare_tag("Draggable"))
        stopMove = true;
    // The box catches obstacles beside the thin ray and is cast only when the ray found none.
    if (!stopMove && physics.box_cast(self.position(), newScale, self.forward(), self.rotation(), rayDistance, hit) &&
        hit.game_object && hit.game_object->compare_tag("Draggable"))
        stopMove = true;
    set_move(!stopMove);

    const int count = static_cast<int>(waypoints.size());
    if (count == 0) return;
    if (current < 0 || current >= count) current = std::clamp(current, 0, count - 1);
    GameObject* target = waypoints[static_cast<size_t>(current)].get();
    if (!target) return;
    glm::vec3 here = MeasuredPosition();
    glm::vec3 goal = target->position();
    // Height is left out by giving both points the goal's y, so waypoints may lie above or below
    // the path.
    if (glm::distance(glm::vec3(here.x, goal.y, here.z), goal) < WPradius) {
        // Out to the last waypoint, back to the first, and out again, never aiming past either end.
        if (!isMovingReverse && current < count) {
            // With three waypoints, reaching index 2 raises current to 3, turns the direction and
            // lowers it to 2 again. The next check goes to 1, then 0, where the direction turns
            // outward.
            ++current;
            if (current == count) isMovingReverse = true;
        }
        if (isMovingReverse) {
            const int before = current;
            --current;
            if (before == 1) isMovingReverse = false;
        }
        current = std::clamp(current, 0, count - 1);
        target = waypoints[static_cast<size_t>(current)].get();
        if (!target) return;
        goal = target->position();
    }
    glm::vec3 to = goal - self.position();
    to.y = 0.0f;
    const float dist = glm::length(to);
    if (dist > 1e-4f) self.look_at(self.position() + to);
    if (stopMove || dist <= 1e-4f) return;
    // Capped at the remaining distance, so a long frame cannot overshoot the goal.
    const float step = std::min(dist, speed * app().time().delta_time);
    self.set_position(self.position() + to / dist * step);
}

}  // namespace sy
