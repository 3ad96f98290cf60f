/*
 * Runs the buttons of a demo screen and pays coins for finished offers. Watch subscribes to the
 * manager's completion event and asks for the video; the event calls RewardedVideoCompleted by
 * name, which unsubscribes and pays. Both rewards go through pay, which changes the balance, saves
 * it and redraws the coin text. The flag subscribed_ is true only between a Watch that asked for a
 * video and its completion.
 */
#include "ads/ads_demo_offer.hpp"

#include "ads/my_ads_manager.hpp"
#include "ads/vela_ads_manager.hpp"
#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "platform/scene/app.hpp"

namespace sy {

// The event finds its target by the operation name given here, so RewardedVideoCompleted must stay
// the same string as in Watch, on_destroy and the handler itself.
void AdsDemoOffer::describe(Describe<AdsDemoOffer>& d) {
    d.field("coinText", &AdsDemoOffer::coinText)
        .field("statusText", &AdsDemoOffer::statusText)
        .field("completeScreen", &AdsDemoOffer::completeScreen)
        .field("completeButton", &AdsDemoOffer::completeButton)
        .field("rewardCoins", &AdsDemoOffer::rewardCoins)
        .field("bonusCoins", &AdsDemoOffer::bonusCoins)
        .field("bannerDelay", &AdsDemoOffer::bannerDelay)
        .op("Watch", &AdsDemoOffer::Watch)
        .op("Interstitial", &AdsDemoOffer::Interstitial)
        .op("RewardedVideoCompleted", &AdsDemoOffer::RewardedVideoCompleted)
        .op("OpenComplete", &AdsDemoOffer::OpenComplete)
        .op("CloseComplete", &AdsDemoOffer::CloseComplete)
        .op("BonusReward", &AdsDemoOffer::BonusReward);
}

void AdsDemoOffer::start() {
    // Progress is loaded before refresh so the first coin text shows the loaded balance.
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
    // A second tap before the video covers the screen would ask for a second show; its failure would drop
    // the subscribers of the first.
    const double now = app().time().unscaled_time;
    // The initial last_watch_ of -1e9 lets the first tap through. After a tap at 10.0 s, one at
    // 10.4 s is ignored without moving last_watch_, and one at 11.0 s passes, the difference being
    // no longer below 1.0.
    if (now - last_watch_ < 1.0) return;
    last_watch_ = now;
    MyAdsManager* m = MyAdsManager::Instance();
    if (!m || !m->IsRewardedVideoesAvailable()) {
        app().log().log("Reward video not available");
        return;
    }
    // Subscribing comes before the show request, so the handler is in place whenever the
    // completion arrives.
    m->onRewardedVideoCompleteEvent.add(*this, "RewardedVideoCompleted");
    subscribed_ = true;
    Vela_AdsManager::ShowRewardedVideo();
}

void AdsDemoOffer::Interstitial() { Vela_AdsManager::ShowInterstitial(PlaceholderName::OnPause); }

void AdsDemoOffer::RewardedVideoCompleted() {
    // Leaving the event first means a later completion that this screen did not ask for pays
    // nothing.
    if (MyAdsManager* m = MyAdsManager::Instance()) m->onRewardedVideoCompleteEvent.remove(*this, "RewardedVideoCompleted");
    subscribed_ = false;
    pay(rewardCoins, "Reward video completed");
}

// The level-complete screen's offer starts when the screen is first shown, so it opens once per visit.
void AdsDemoOffer::OpenComplete() {
    if (GameObject* b = completeButton.get()) b->set_active(false);
    if (GameObject* s = completeScreen.get()) s->set_active(true);
}

// Back on the demo screen the standard banner returns, as after any rewarded interstitial offer.
void AdsDemoOffer::CloseComplete() {
    Vela_AdsManager::hideAdaptiveBanner();
    if (GameObject* s = completeScreen.get()) s->set_active(false);
    Vela_AdsManager::ShowBanner();
}

void AdsDemoOffer::BonusReward() { pay(bonusCoins, "Rewarded interstitial bonus"); }

void AdsDemoOffer::pay(int coins, const std::string& what) {
    SaveData::Instance().Coins += coins;
    Vela_SaveLoad::SaveProgress();
    app().log().log(what + ": +" + std::to_string(coins) + " coins, balance " + std::to_string(SaveData::Instance().Coins));
    refresh();
}

void AdsDemoOffer::refresh() {
    if (Text* t = coinText.get()) t->set_text(std::to_string(SaveData::Instance().Coins));
}

}  // namespace sy
