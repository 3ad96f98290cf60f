#pragma once
// A checkpoint: passing it makes its respawn point the place the car is put back to (free mode).
#include <string>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

class AudioSource;

class CheckPoint : public Behaviour {
public:
    std::string playerTag = "Player";
    Handle<GameObject> playerSpawnPosition;
    Handle<GameObject> checkpointIndicator;

    static void describe(Describe<CheckPoint>& d) {
        d.field("playerTag", &CheckPoint::playerTag)
            .field("playerSpawnPosition", &CheckPoint::playerSpawnPosition)
            .field("checkpointIndicator", &CheckPoint::checkpointIndicator)
            .op("HideIndicator", &CheckPoint::HideIndicator);
    }
    void start() override;
    void on_trigger_enter(Collider3D& other) override;
    void HideIndicator();

private:
    AudioSource* catchSoundFx = nullptr;
};

}  // namespace sy
