#pragma once
// A slow-motion camera cut: when the player's car enters, the game slows down and the chase camera swings
// to one of a few set views; after a while both come back.
#include <string>
#include <vector>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class ChaseCamera;

class CameraAngleChanger : public Behaviour {
public:
    static void describe(Describe<CameraAngleChanger>& d);

    std::vector<Handle<GameObject>> cameraPositionsToReach;  // camera pivot placements (their local placement)
    float resetTime = 2.0f;                                  // game time, so 10 s of real time at 0.2
    float slowDownTimeScale = 0.2f;
    std::vector<std::string> voiceOvers;
    bool inAction = false;

    void start() override;
    void on_trigger_enter(Collider3D& other) override;
    void ResetCamera();
    void PlayVoiceOver();

private:
    Handle<ChaseCamera> playerCamera;
};

}  // namespace sy
