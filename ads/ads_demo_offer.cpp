#include "ads/ads_demo_offer.hpp"

#include "ads/my_ads_manager.hpp"
#include "ads/vela_ads_manager.hpp"
#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "platform/scene/app.hpp"

namespace sy {

void AdsDemoOffer::describe(Describe<AdsDemoOffer>& d) {
    d.field("coinText", &AdsDemoOffer::coinText)
        .field("statusText", &AdsDemoOffer::statusText)
        .field("rewardCoins", &AdsDemoOffer::rewardCoins)
        .field("bannerDelay", &AdsDemoOffer::bannerDelay)
        .op("Watch", &AdsDemoOffer::Watch)
        .op("Interstitial", &AdsDemoOffer::Interstitial)
        .op("RewardedVideoCompleted", &AdsDemoOffer::RewardedVideoCompleted);
}

void AdsDemoOffer::start() {
    Vela_SaveLoad::LoadProgress();
    refresh();
    start_routine(ShowBannerLater());
}

void AdsDemoOffer::on_destroy() {
    if (MyAdsManager* m = MyAdsManager::Instance(); m && subscribed_)
        m->onRewardedVideoCompleteEvent.remove(*this, "RewardedVideoCompleted");
}

Routine AdsDemoOffer::ShowBannerLater() {
    co_await wait_realtime(bannerDelay);
    Vela_AdsManager::ShowBanner();
}

void AdsDemoOffer::update() {
    Text* s = statusText.get();
    if (!s) return;
    const MyAdsManager* m = MyAdsManager::Instance();
    s->set_text(m && m->IsRewardedVideoesAvailable() ? "Video ready" : "No video yet");
}

void AdsDemoOffer::Watch() {
    MyAdsManager* m = MyAdsManager::Instance();
    if (!m || !m->IsRewardedVideoesAvailable()) {
        app().log().log("Reward video not available");
        return;
    }
    m->onRewardedVideoCompleteEvent.add(*this, "RewardedVideoCompleted");
    subscribed_ = true;
    Vela_AdsManager::ShowRewardedVideo();
}

void AdsDemoOffer::Interstitial() { Vela_AdsManager::ShowInterstitial(PlaceholderName::OnPause); }

void AdsDemoOffer::RewardedVideoCompleted() {
    if (MyAdsManager* m = MyAdsManager::Instance()) m->onRewardedVideoCompleteEvent.remove(*this, "RewardedVideoCompleted");
    subscribed_ = false;
    SaveData::Instance().Coins += rewardCoins;
    Vela_SaveLoad::SaveProgress();
    app().log().log("Reward video completed: +" + std::to_string(rewardCoins) + " coins, balance " +
                    std::to_string(SaveData::Instance().Coins));
    refresh();
}

void AdsDemoOffer::refresh() {
    if (Text* t = coinText.get()) t->set_text(std::to_string(SaveData::Instance().Coins));
}

}  // namespace sy
