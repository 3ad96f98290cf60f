#pragma once
// What a 2D collision callback receives: both colliders, the other body, and the contact points of the step.
#include <array>

#include <glm/vec2.hpp>

namespace sy {

class Collider2D;
class Rigidbody2D;
class GameObject;

struct ContactPoint2D {
    glm::vec2 point{0.0f};
    glm::vec2 normal{0.0f};  // from the other collider towards this one
};

struct Collision2D {
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // this behaviour's own collider
    Rigidbody2D* rigidbody = nullptr;     // the other collider's body, if it has one
    GameObject* gameObject = nullptr;     // the other collider's object
    glm::vec2 relativeVelocity{0.0f};
    // A 2D contact has at most two points.
    std::array<ContactPoint2D, 2> contacts{};
    int contactCount = 0;
};

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    glm::vec2 point{0.0f};
    glm::vec2 normal{0.0f};
    glm::vec2 centroid{0.0f};  // for shape casts: where the shape's centre is at the hit
    float distance = 0.0f;
    float fraction = 0.0f;
    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace sy
