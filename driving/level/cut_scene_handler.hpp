#pragma once
// What the opening cut-scenes (the plane drop, the garage exit) do: hold the player's car still while the
// animation plays, with its sound, and hand over to the level controller at the animation's end.
#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class CutSceneHandler : public Behaviour {
public:
    static void describe(Describe<CutSceneHandler>& d) {
        d.field("gameControllerScript", &CutSceneHandler::gameControllerScript).op("oncompleteAnim", &CutSceneHandler::oncompleteAnim);
    }
    // The object of the level controller (tagged "GameController" when not set).
    Handle<GameObject> gameControllerScript;

    void on_enable() override;
    // Bound to the end of the cut-scene animation.
    void oncompleteAnim();

private:
    bool first_enable_done_ = false;
};

}  // namespace sy
