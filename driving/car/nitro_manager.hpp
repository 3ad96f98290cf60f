#pragma once
// The nitro tank of the driving scene: the "NOS" on-screen button or the player's nitro binding (N and
// Space, a pad's A; platform/input/bindings.hpp), plus `key` and `altKey` when a scene names extra keys, boost
// while held and the tank is not empty; the tank drains while boosting and refills otherwise. Drives the HUD bar,
// its edge flare and the button's usability.
#include <string>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"

#include "driving/car/vehicle_nitro.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"

namespace sy {

class NitroManager : public Behaviour {
public:
    static NitroManager* Instance();

    std::string key;
    std::string altKey;
    float maxNitroAmount = 100.0f;
    float currentNitroAmount = 100.0f;
    float decreaseSpeed = 5.0f;
    bool autoRefill = true;
    float refillSpeed = 2.0f;
    float minFov = 50.0f, maxFov = 70.0f;
    Handle<Image> nitroFillBar;
    Handle<GameObject> nitroFillBarFlare;
    Handle<Button> nitroTriggerBtn;
    bool usingNitro = false;

    static void describe(Describe<NitroManager>& d) {
        d.field("key", &NitroManager::key)
            .field("altKey", &NitroManager::altKey)
            .field("maxNitroAmount", &NitroManager::maxNitroAmount)
            .field("currentNitroAmount", &NitroManager::currentNitroAmount)
            .field("decreaseSpeed", &NitroManager::decreaseSpeed)
            .field("autoRefill", &NitroManager::autoRefill)
            .field("refillSpeed", &NitroManager::refillSpeed)
            .field("minFov", &NitroManager::minFov)
            .field("maxFov", &NitroManager::maxFov)
            .field("nitroFillBar", &NitroManager::nitroFillBar)
            .field("nitroFillBarFlare", &NitroManager::nitroFillBarFlare)
            .field("nitroTriggerBtn", &NitroManager::nitroTriggerBtn)
            .op("UseNitro", &NitroManager::UseNitro)
            .op("DisableNitro", &NitroManager::DisableNitro);
    }
    void awake() override;
    void on_destroy() override;
    void update() override;

    void AddNitroAmount(float amount);
    void UseNitro();
    void DisableNitro();

private:
    Handle<GameObject> player;
    Handle<Rigidbody> playerRb;
    Handle<VehicleNitro> playerNitro;
};

}  // namespace sy
