#pragma once
// The HUD's "Reset car" offer. In free roam the button is always there, and R does the same; in the other
// driving modes it comes up (with R) once the car has got no further than `stuckDistance` for
// `stuckSeconds` of play — stuck on an edge, hung with two wheels over a drop, wedged against a wall — and
// goes as soon as the car gets going again. Pressing it puts the car back at the last checkpoint or the
// level's start, as a fail zone does in free roam. Lives on the HUD, so it is gone with it during the
// cut-scene, the countdown and the outcome.
#include <string>

#include <glm/vec3.hpp>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class ResetCarOffer : public Behaviour {
public:
    Handle<GameObject> button;
    float stuckSeconds = 6.0f;
    float stuckDistance = 3.0f;
    std::string key = "R";
    static void describe(Describe<ResetCarOffer>& d) {
        d.field("button", &ResetCarOffer::button)
            .field("stuckSeconds", &ResetCarOffer::stuckSeconds)
            .field("stuckDistance", &ResetCarOffer::stuckDistance)
            .field("key", &ResetCarOffer::key)
            .op("ResetCar", &ResetCarOffer::ResetCar);
    }

    bool offered() const { return offered_; }
    void ResetCar();
    void update() override;

private:
    void offer(bool on);
    glm::vec3 anchor_{0.0f};
    double anchor_time_ = 0.0;
    bool has_anchor_ = false;
    bool offered_ = false;
};

}  // namespace sy
