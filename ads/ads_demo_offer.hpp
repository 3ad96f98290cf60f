#pragma once
// The offers of the ads demo screen: a reward-video button that pays coins into the save record, and
// buttons that ask for an interstitial and the banners. The coin text shows the balance.
#include "platform/scene/behaviour.hpp"
#include "platform/ui/text.hpp"

namespace sy {

class AdsDemoOffer : public Behaviour {
public:
    static void describe(Describe<AdsDemoOffer>& d);

    Handle<Text> coinText;
    Handle<Text> statusText;
    int rewardCoins = 50;
    float bannerDelay = 4.0f;  // real seconds before the banner is asked for

    void start() override;
    void on_destroy() override;
    void update() override;

    void Watch();
    void Interstitial();
    void RewardedVideoCompleted();

private:
    Routine ShowBannerLater();
    void refresh();
    bool subscribed_ = false;
};

}  // namespace sy
