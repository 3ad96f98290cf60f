#pragma once
// The general reward-video offer: its watch button is live only while a reward ad is ready; a press asks
// the ad layer for one video (a rewarded interstitial on devices of the middle memory tier), and the
// completion grants the reward once, shows the confirmation and notifies the configured listeners (mode
// unlocks, the calendar's extra day, the ad-free session).
//
// An offer never goes dead: a request that ends without a reward (nothing loaded, a failed show, the video
// closed or skipped before its end) frees the button again, and a press while no video is ready says so
// with a toast instead of doing nothing. Opening the offer's panel again starts it afresh.
#include <string>

#include "core/game_enums.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/event_list.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/value.hpp"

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
    Handle<Text> messageText;  // the screen's toast: no video ready, or a video closed before its end

    static void describe(Describe<CoinsRewardOfferwall>& d);
    void start() override;
    void on_enable() override;
    void on_destroy() override;

    void ShowRewardedVideo();
    void RewardedVideoCompleted();
    void onRewardSkip();
    void onRewardFailed();
    void CheckRewardedVideoAvailability();

    // Whether a press now would put a video on screen.
    bool videoReady() const;

private:
    enum class Look { Ready, NotReady, Off };
    void set_button(Look look);
    void unsubscribe();
    void restart_checks(float first);
    void toast(const std::string& message);
    bool started_ = false;
    bool done_ = false;  // a one-time offer has paid out
    bool tint_saved_ = false;
    Color normal_{1, 1, 1, 1};
    Color highlighted_{1, 1, 1, 1};
};

}  // namespace sy
