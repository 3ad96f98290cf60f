#pragma once
// The on-screen gear: shows which way the player's car drives with manual gears ("D" forward, "R" in
// reverse) on a text, and tints an image with it. The "Gear" virtual button (or R) switches the gear in
// the car controller; this only shows it.
// Scene fields: "label" (a Text), "face" (an Image, may be none), "driveText", "reverseText", "driveColor",
// "reverseColor".
#include <string>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/value.hpp"

namespace sy {

class Graphic;
class Text;

class GearIndicator : public Behaviour {
public:
    static void describe(Describe<GearIndicator>& d);

    Handle<Text> label;
    Handle<Graphic> face;
    std::string driveText = "D";
    std::string reverseText = "R";
    Color driveColor{0.17f, 0.54f, 0.24f, 0.8f};
    Color reverseColor{0.9f, 0.55f, 0.05f, 0.9f};

    void update() override;
    bool showing_reverse() const { return reverse_; }

private:
    void show(bool reverse);
    bool reverse_ = false;
    bool shown_ = false;
};

}  // namespace sy
