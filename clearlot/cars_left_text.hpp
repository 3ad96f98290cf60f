#pragma once
// A HUD line that tells the player how many cars still wait in the lot ("3 cars to go").
#include <string>

#include "platform/scene/game_object.hpp"
#include "platform/ui/text.hpp"

namespace sy {

class CarsLeftText : public Behaviour {
public:
    static void describe(Describe<CarsLeftText>& d) { d.field("text", &CarsLeftText::text); }

    Handle<Text> text;  // none: the text on this object

    void update() override;

private:
    int shown_ = -1;
};

}  // namespace sy
