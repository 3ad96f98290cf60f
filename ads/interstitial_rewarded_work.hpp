#pragma once
// The level-complete screens' offer: when rewarded interstitials are switched on and one is loaded, an offer
// screen counts down from three and then plays it, unless the player skips; watching it to the end grants
// the configured bonus and shows the reward panel. Otherwise a plain interstitial runs at the OnComplete
// placement. The adaptive banner comes up afterwards.
//
// The panel sits on the complete screen itself, not on the offer screen it hides and shows.
#include "ads/my_ads_manager.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/event_list.hpp"
#include "platform/ui/text.hpp"

namespace sy {

class InterstitialRewardedWork : public Behaviour {
public:
    static void describe(Describe<InterstitialRewardedWork>& d);

    Handle<GameObject> interstitailScreen;
    Handle<GameObject> rewardInterstitialCountDownPanel;
    Handle<Text> countDownText;
    Handle<GameObject> rewardedPanel;
    bool isShowAdaptive = true;
    EventList oncompleteEvent;
    Handle<MyAdsManager> adInstance;
    float countDownTimerDelay = 1.0f;
    Handle<Text> rewardText;
    int currentRewardAmount = 0;
    int finalRewardAmount = 0;

    void start() override;
    void on_destroy() override;
    void on_disable() override;

    void onSkipButtonClick();
    void onRewaredInterstitialComplete();
    void onRewardGrantedPanelOkClcik();

    Routine StartSequence();
    Routine showRewardedInterstitial();
    Routine countdownStart();
    Routine showAdOnSkip();
    Routine delayShowAdaptiveBanner();
    Routine delayShowBanner();

private:
    void unsubscribe();
    void set_count(const char* text);
};

}  // namespace sy
