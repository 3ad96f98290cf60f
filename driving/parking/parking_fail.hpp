#pragma once
// An obstacle of a parking level (a wall, a cone, a parked car): touching it with the player's car costs a
// life (a heart of the HUD); the touch that takes the last heart fails the level at once. Touches less than
// 0.2 s apart, on any obstacle, count once; once the level has ended, touches count no more.
#include "platform/scene/behaviour.hpp"

namespace sy {

class AudioSource;

class ParkingFail : public Behaviour {
public:
    static void describe(Describe<ParkingFail>& d) { d.op("AllowTouch", &ParkingFail::AllowTouch); }
    static constexpr int kLives = 3;

    void start() override;
    void on_collision_enter(const Collision3D& collision) override;
    void AllowTouch();

private:
    AudioSource* source = nullptr;
};

}  // namespace sy
