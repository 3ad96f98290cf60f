#pragma once
// A platform that carries the car: the first car to arrive is caught (stopped and made a child of the
// platform) and the platform's animation starts moving it; leaving lets the car go. It catches only once.
#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class Animator;

class MovingPlatform : public Behaviour {
public:
    static void describe(Describe<MovingPlatform>& d);
    // The collision layer of the cars that ride platforms.
    static constexpr int kCarLayer = 8;

    Handle<GameObject> objectCatched;

    void start() override;
    void on_trigger_enter(Collider3D& other) override;
    void on_trigger_exit(Collider3D& other) override;

private:
    Handle<Animator> _animator;
};

}  // namespace sy
