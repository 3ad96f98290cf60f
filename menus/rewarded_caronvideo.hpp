#pragma once
// The test-drive offer of the garage: a locked vehicle picked at random (never the first) that a reward
// video lends for the next driving level; the vehicle is not unlocked in the save. A request that ends
// without a reward (nothing ready, closed before its end) leaves the offer pressable, with a toast.
#include <string>
#include <vector>

#include "core/game_enums.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

class Button;
class Text;

class RewardedCaronvideo : public Behaviour {
public:
    Handle<Button> watchAdButton;
    Handle<GameObject> infoText;  // an object with a text: the toast
    Handle<GameObject> shortTestDrivePanel;
    Handle<GameObject> driveNowbutton;
    bool showOneTime = false;
    Handle<GameObject> objectToSendMessage;
    std::string messageMethodName;
    RewardTypes reward = RewardTypes::car;
    std::vector<Handle<GameObject>> ThreeDCars;
    int rndm = 0;
    Handle<Text> vehicleNameText;  // shows the name of the offered vehicle

    static void describe(Describe<RewardedCaronvideo>& d);
    void on_enable() override;
    void on_disable() override;
    void start() override;

    void ShowRewardedVideo();
    void RewardedVideoCompleted();
    void onDriveNowClick();
    void onRewardFailed();
    void onRewardSkip();

private:
    void unsubscribe_request();
    void toast(const std::string& message, Color colour, float seconds);
    bool requested_ = false;
};

}  // namespace sy
