#pragma once
// The general reward-video offer: its watch button is live only while a reward ad is ready; a press asks
// the ad layer for one video (a rewarded interstitial on devices of the middle memory tier), and the
// completion grants the reward once, shows the confirmation and notifies the configured listeners (mode
// unlocks, the calendar's extra day, the ad-free session).
#include <string>

#include "core/game_enums.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/event_list.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

class Button;
class Text;

class CoinsRewardOfferwall : public Behaviour {
public:
    Handle<GameObject> RewardedDialog;
    Handle<Text> infoText;
    Handle<Button> watchAdButton;
    bool showOneTime = false;
    int coinsToGive = 1000;
    Handle<GameObject> objectToSendMessage;
    std::string messageMethodName;
    RewardTypes reward = RewardTypes::Coins;
    EventList onCompleteEvent;
    int videoCounter = 0;
    bool isShowClicked = false;

    static void describe(Describe<CoinsRewardOfferwall>& d);
    void start() override;
    void on_destroy() override;

    void ShowRewardedVideo();
    void RewardedVideoCompleted();
    void onRewardSkip();
    void CheckRewardedVideoAvailability();

private:
    void set_button(bool live);
    void unsubscribe();
};

}  // namespace sy
