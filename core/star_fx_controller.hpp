#pragma once
// The row of stars on a results dialog, lit one after another in real time.
#include <vector>

#include "platform/scene/game_object.hpp"

namespace sy {

class starFxController : public Behaviour {
public:
    // The last controller created in this run.
    static starFxController* myStarFxController();

    std::vector<Handle<GameObject>> starFX;
    int ea = 0;
    int currentEa = 0;
    float delay = 0.3f;
    float currentDelay = 0.0f;
    bool isEnd = false;
    int idStar = 0;
    bool startPlaying = false;

    void Play(int starsCount);
    void Reset();

    void awake() override;
    void update() override;

    static void describe(Describe<starFxController>& d) {
        d.field("starFX", &starFxController::starFX)
            .field("ea", &starFxController::ea)
            .field("delay", &starFxController::delay)
            .field("idStar", &starFxController::idStar)
            .op("Play", &starFxController::Play)
            .op("Reset", &starFxController::Reset);
    }
};

}  // namespace sy
