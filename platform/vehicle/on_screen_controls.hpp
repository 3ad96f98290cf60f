#pragma once
// The on-screen driving controls step aside while the player drives with a pad or the keyboard: on the object
// that holds them, they fade out (and take no presses) once a key or pad was the last thing used, and come
// back with the next touch. It works through a CanvasGroup on the same object (added when there is none).
#include "platform/scene/behaviour.hpp"

namespace sy {

class CanvasGroup;

class OnScreenControls : public Behaviour {
public:
    static void describe(Describe<OnScreenControls>& d) { (void)d; }
    void awake() override;
    void update() override;
    bool shown() const { return shown_; }

private:
    void show(bool on);
    CanvasGroup* group_ = nullptr;
    bool shown_ = true;
};

}  // namespace sy
