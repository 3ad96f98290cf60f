#pragma once
// The results table of a race, shown at the finish before the reward card (or the fail card): a row per
// racer, "ResultRow_1" (first) to "ResultRow_N", each with the child texts "PositionText" (the place),
// "NameText" (the racer's name, in its car's colour) and "TimeText" (its race time from "GO!", "01 : 05.32",
// or "--" while it is still on the way), and an image "Swatch" in the car's colour. The player's row is
// highlighted. While the table is up, rows fill in as the others cross the line. It goes after
// `showSeconds`, or at once with Continue (its button); places without a row are left out.
#include <functional>
#include <string>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/value.hpp"
#include "platform/time/routine.hpp"

namespace sy {

class VehicleStats;

class RaceResults : public Behaviour {
public:
    static void describe(Describe<RaceResults>& d) {
        d.field("showSeconds", &RaceResults::showSeconds)
            .field("rowColour", &RaceResults::rowColour)
            .field("playerRowColour", &RaceResults::playerRowColour)
            .op("Continue", &RaceResults::Continue)
            .op("Fill", &RaceResults::Fill);
    }
    float showSeconds = 6.0f;
    Color rowColour{0.0f, 0.0f, 0.0f, 0.06f};
    Color playerRowColour{1.0f, 0.83f, 0.23f, 0.85f};

    // Shows the table and calls `done` once it has gone (by itself or by Continue).
    void Show(std::function<void()> done);
    // Writes every row from the rank manager's racers, in place order.
    void Fill();
    void Continue();
    bool showing() const { return showing_; }

    // "mm : ss.hh" (the minutes and seconds as two digits each).
    static std::string TimeText(double seconds);

private:
    Routine Showing();
    std::function<void()> done_;
    bool showing_ = false;
};

}  // namespace sy
