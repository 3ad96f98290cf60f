#pragma once
// A collectable on the track: a star, a nitro refill or coins. It spins and sparkles; once used it hides
// (collider and renderer off, object kept) and comes back after respawnDuration.
#include <string>
#include <vector>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"

#include "driving/level/vela_game_controller.hpp"

namespace sy {

class AudioSource;

enum class PickupType { Star = 0, Nitro = 1, Coin = 2 };
template <>
struct EnumTraits<PickupType> {
    static constexpr std::array names{"Star", "Nitro", "Coin"};
};

class Pickup : public Behaviour {
public:
    PickupType pickupType = PickupType::Star;
    std::string tagToCompareOnTriggerEnter = "Player";
    float pickupValue = 0.0f;
    bool destroyAfterUse = true;
    bool respawnAfterTime = true;
    float respawnDuration = 5.0f;
    std::string pickupEffectToSpawn;  // a template in content/prefabs
    std::string impactFx;             // clip played at once
    std::vector<std::string> voiceOverFxClips;
    float spinSpeed = 120.0f;  // degrees per second about its up axis

    static void describe(Describe<Pickup>& d) {
        d.field("pickupType", &Pickup::pickupType)
            .field("tagToCompareOnTriggerEnter", &Pickup::tagToCompareOnTriggerEnter)
            .field("pickupValue", &Pickup::pickupValue)
            .field("destroyAfterUse", &Pickup::destroyAfterUse)
            .field("respawnAfterTime", &Pickup::respawnAfterTime)
            .field("respawnDuration", &Pickup::respawnDuration)
            .field("pickupEffectToSpawn", &Pickup::pickupEffectToSpawn)
            .field("impactFx", &Pickup::impactFx)
            .field("voiceOverFxClips", &Pickup::voiceOverFxClips)
            .field("spinSpeed", &Pickup::spinSpeed)
            .op("Respawn", &Pickup::Respawn)
            .op("PlayVoiceOver", &Pickup::PlayVoiceOver);
    }
    void start() override;
    void update() override;
    void on_trigger_enter(Collider3D& other) override;
    void Respawn();
    void PlayVoiceOver();
    bool available() const;

private:
    void set_shown(bool on);
    AudioSource* thisAudioSource = nullptr;
    Handle<Vela_GameController> gameController;
};

}  // namespace sy
