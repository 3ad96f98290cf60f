#pragma once
// The offers of the ads demo screen: a reward-video button that pays coins into the save record, a button
// that asks for an interstitial, and one that opens a level-complete screen with its rewarded interstitial
// offer (whose bonus also pays coins). The standard banner comes up a little after the screen starts; the
// coin text shows the balance.
#include <string>

#include "platform/scene/behaviour.hpp"
#include "platform/ui/text.hpp"

namespace sy {

class AdsDemoOffer : public Behaviour {
public:
    static void describe(Describe<AdsDemoOffer>& d);

    Handle<Text> coinText;
    Handle<Text> statusText;
    Handle<GameObject> completeScreen;
    Handle<GameObject> completeButton;
    int rewardCoins = 50;
    int bonusCoins = 100;
    float bannerDelay = 4.0f;  // real seconds before the banner is asked for

    void start() override;
    void on_destroy() override;
    void update() override;

    void Watch();
    void Interstitial();
    void RewardedVideoCompleted();
    void OpenComplete();
    void CloseComplete();
    void BonusReward();

private:
    Routine ShowBannerLater();
    void refresh();
    void pay(int coins, const std::string& what);
    bool subscribed_ = false;
    double last_watch_ = -1e9;  // real time of the last Watch tap
};

}  // namespace sy
