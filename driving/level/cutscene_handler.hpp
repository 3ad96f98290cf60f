#pragma once
// A minimal cut-scene player: when its object is switched on it moves the anchor (its first child, which
// carries the player's car) and an optional prop (a plane, a garage door) through their key positions over
// `duration` seconds of game time, keeps its camera looking at the anchor, and at the end tells the level
// controller the cut-scene is over.
#include <vector>

#include <glm/vec3.hpp>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

class CutsceneHandler : public Behaviour {
public:
    float duration = 4.0f;
    std::vector<glm::vec3> anchorKeys;  // local positions, evenly spaced in time
    Handle<GameObject> prop;
    std::vector<glm::vec3> propKeys;
    Handle<GameObject> cameraObject;
    std::vector<glm::vec3> cameraKeys;

    static void describe(Describe<CutsceneHandler>& d) {
        d.field("duration", &CutsceneHandler::duration)
            .field("anchorKeys", &CutsceneHandler::anchorKeys)
            .field("prop", &CutsceneHandler::prop)
            .field("propKeys", &CutsceneHandler::propKeys)
            .field("cameraObject", &CutsceneHandler::cameraObject)
            .field("cameraKeys", &CutsceneHandler::cameraKeys)
            .op("OnCutsceneEnd", &CutsceneHandler::OnCutsceneEnd);
    }
    void on_enable() override;
    void update() override;
    void OnCutsceneEnd();
    float elapsed() const { return t_; }

private:
    void pose(float t);
    float t_ = 0.0f;
    bool ended_ = false;
};

}  // namespace sy
