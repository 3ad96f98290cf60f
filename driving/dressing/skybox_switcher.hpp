#pragma once
// Dresses a driving scene for one of the five environments: the sky, the sun, the fog and the objects that
// belong to that environment. Free roam picks one at random on every load; the other modes show the one
// the player chose.
#include <vector>

#include "core/game_enums.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

struct GameplaySkybox {
    EnvironmentEnum environment = EnvironmentEnum::SUNNY;
    SkySettings Sky;
    Handle<GameObject> Light;  // the object with this environment's sun
    bool enableFog = true;
    Color fogColor{0.78f, 0.84f, 0.90f, 1.0f};
    // How the environment is lit and how far one sees in it.
    Color ambientLight{0.42f, 0.45f, 0.52f, 1.0f};
    float fogStart = 40.0f;
    float fogEnd = 250.0f;
    std::vector<Handle<GameObject>> objectsToEnable;
    std::vector<Handle<GameObject>> objectsToDisable;
    static void describe(Describer<GameplaySkybox, GameplaySkybox>& d);
};

class SkyboxSwitcher : public Behaviour {
public:
    static void describe(Describe<SkyboxSwitcher>& d);

    std::vector<GameplaySkybox> skyboxs;

    void start() override;
    // Switches the scene to environment `env` (an EnvironmentEnum value).
    void SwitchEnvironment(int env);
    EnvironmentEnum current() const { return current_; }

private:
    EnvironmentEnum current_ = EnvironmentEnum::SUNNY;
};

}  // namespace sy
