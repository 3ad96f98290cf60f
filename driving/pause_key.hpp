#pragma once
// Escape (the back key) pauses a level in play and resumes it from the pause menu.
#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

class PauseKey : public Behaviour {
public:
    Handle<GameObject> controller;
    Handle<GameObject> pauseMenu;
    static void describe(Describe<PauseKey>& d) { d.field("controller", &PauseKey::controller).field("pauseMenu", &PauseKey::pauseMenu); }
    void update() override;
};

}  // namespace sy
