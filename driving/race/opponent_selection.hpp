#pragma once
// The opponent panel of a race: before the start it shows the player's portrait and name beside the first
// computer opponent's; its next button hides it and starts the race countdown, which lets the player drive.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/handle.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace sy {

class RaceStartCountDown;
class VehicleController;

class OpponentSelection : public Behaviour {
public:
    static void describe(Describe<OpponentSelection>& d);

    Handle<RaceStartCountDown> raceStartCountDown;
    std::vector<std::string> playerAvaters;  // pictures below content/, by the save record's avatar index
    Handle<Image> playerAvatarUi, opponentAvatarUi;
    Handle<Text> playerNameUi, opponentNameUi;
    Handle<Button> nextBtn;

    void start() override;
    // Shows the panel; its next button then starts the countdown, and `onCountDownComplete` runs at its end.
    void Present(std::function<void()> onCountDownComplete);
    void Next();
    void Back();

private:
    Routine ShowRacers();
    Handle<VehicleController> player;
    Handle<VehicleController> opponent;
    std::function<void()> on_count_down_complete_;
};

}  // namespace sy
