#pragma once
// Keeps its object (menu music, for one) playing across scene loads until a scene it does not belong to
// is reached.
#include <string>
#include <vector>

#include "core/game_enums.hpp"
#include "platform/scene/behaviour.hpp"

namespace sy {

class SoundsContinuer : public Behaviour {
public:
    static void describe(Describe<SoundsContinuer>& d) {
        d.field("scenesInWhichObjIsToBeDestroyed", &SoundsContinuer::scenesInWhichObjIsToBeDestroyed)
            .field("gameObjectNamesToBeDestroyed", &SoundsContinuer::gameObjectNamesToBeDestroyed);
    }
    static SoundsContinuer* Instance();

    std::vector<Scenes> scenesInWhichObjIsToBeDestroyed;
    std::vector<std::string> gameObjectNamesToBeDestroyed;

    void awake() override;
    void update() override;
    void on_destroy() override;
};

}  // namespace sy
