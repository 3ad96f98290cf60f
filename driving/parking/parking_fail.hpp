#pragma once
// An obstacle of a parking level (a wall, a cone, a parked car): touching it with the player's car costs a
// life; the fourth touch fails the level. Touches less than 0.2 s apart, on any obstacle, count once.
#include "platform/scene/behaviour.hpp"

namespace sy {

class AudioSource;

class ParkingFail : public Behaviour {
public:
    static void describe(Describe<ParkingFail>& d) { d.op("AllowTouch", &ParkingFail::AllowTouch); }
    static constexpr int kForgivenTouches = 3;

    void start() override;
    void on_collision_enter(const Collision3D& collision) override;
    void AllowTouch();

private:
    AudioSource* source = nullptr;
};

}  // namespace sy
