#pragma once
// A tutorial line on the first levels ("Steer right!", "Hold NOS!", "Let go of the gas to land"): a trigger across
// the road, made by TrackLevel from a piece's "hint", that writes its text into the HUD's instruction line when
// the player's car passes, for `seconds`, then puts the objective back. Each hint shows once per level played
// (a car put back at a checkpoint does not see it again); a hint that comes while another shows takes its place
// and puts back what was there before both.
//
// Scene file: {"name": "Hint 1", "components": [{"type": "BoxCollider", "isTrigger": true, ...},
//              {"type": "TutorialHint", "text": "Steer right!"}]}
#include <string>

#include "platform/scene/behaviour.hpp"
#include "platform/time/routine.hpp"

namespace sy {

class TutorialHint : public Behaviour {
public:
    std::string text;
    float seconds = 4.0f;
    std::string hudText = "Canvas/Hud/Instruction/Text";  // the Text it writes into
    static void describe(Describe<TutorialHint>& d) {
        d.field("text", &TutorialHint::text).field("seconds", &TutorialHint::seconds).field("hudText", &TutorialHint::hudText);
    }
    void on_trigger_enter(Collider3D& other) override;
    bool shown() const { return shown_; }

private:
    Routine Show();
    bool shown_ = false;
    bool showing_ = false;  // its text is on the HUD now
    std::string before_;    // what the HUD line said before the first of the hints now showing
};

}  // namespace sy
