/*
 * Offers a rewarded ad and pays for it once. A timer polls the ad layer and switches the button; a
 * press subscribes to the events of the active ad tier and asks for the ad; the completion
 * unsubscribes, grants coins or leaves the grant to the listeners, and may restart the timer.
 * isShowClicked links press and completion, so a second tap or a repeated delivery does not count.
 */
#include "menus/coins_reward_offerwall.hpp"

#include "ads/my_ads_manager.hpp"
#include "ads/vela_ads_manager.hpp"
#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/animator.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"

namespace sy {

namespace {
constexpr const char* kCheck = "CheckRewardedVideoAvailability";
constexpr const char* kCompleted = "RewardedVideoCompleted";
constexpr const char* kSkip = "onRewardSkip";
}  // namespace

void CoinsRewardOfferwall::describe(Describe<CoinsRewardOfferwall>& d) {
    d.field("RewardedDialog", &CoinsRewardOfferwall::RewardedDialog)
        .field("infoText", &CoinsRewardOfferwall::infoText)
        .field("watchAdButton", &CoinsRewardOfferwall::watchAdButton)
        .field("showOneTime", &CoinsRewardOfferwall::showOneTime)
        .field("coinsToGive", &CoinsRewardOfferwall::coinsToGive)
        .field("objectToSendMessage", &CoinsRewardOfferwall::objectToSendMessage)
        .field("messageMethodName", &CoinsRewardOfferwall::messageMethodName)
        .field("reward", &CoinsRewardOfferwall::reward)
        .field("onCompleteEvent", &CoinsRewardOfferwall::onCompleteEvent)
        .op("ShowRewardedVideo", &CoinsRewardOfferwall::ShowRewardedVideo)
        .op(kCompleted, &CoinsRewardOfferwall::RewardedVideoCompleted)
        .op(kSkip, &CoinsRewardOfferwall::onRewardSkip)
        .op(kCheck, &CoinsRewardOfferwall::CheckRewardedVideoAvailability);
}

void CoinsRewardOfferwall::start() {
    if (GameObject* dialog = RewardedDialog.get()) dialog->set_active(false);
    set_button(false);
    invoke_repeating(kCheck, 0.2f, 2.0f);
}

void CoinsRewardOfferwall::on_destroy() { unsubscribe(); }

void CoinsRewardOfferwall::set_button(bool live) {
    Button* b = watchAdButton.get();
    if (!b) return;
    // A live button is also shown again if something hid it; a dead one stays visible and only
    // stops reacting, with its animation off.
    if (live) b->game_object().set_active(true);
    b->set_interactable(live);
    if (auto* anim = b->game_object().get_component<Animator>()) anim->set_enabled(live);
}

void CoinsRewardOfferwall::CheckRewardedVideoAvailability() {
    MyAdsManager* m = MyAdsManager::Instance();
    if (!m) {
        cancel_invoke(kCheck);
        return;
    }
    // AdsForAboveThree wins when both flags are set. ShowRewardedVideo tests the flags in the same
    // order, so the kind of ad checked here is the kind shown there.
    const auto& tier = MyAdsManager::statics();
    bool ready = false;
    if (tier.AdsForAboveThree) ready = m->IsRewardedVideoesAvailable();
    else if (tier.adsForThreeGb) ready = m->isRewardedInterstitialAdReady();
    else {
        // With neither flag set the button is off but the timer goes on, so a flag set later is
        // still noticed; this case does not count as a miss.
        set_button(false);
        return;
    }
    if (!ready) {
        set_button(false);
        app().log().log("Rewarded Video Not Available !");
        // Misses add up even when an ad was ready in between, as nothing here resets videoCounter.
        // The sixth miss stops the timer: if no ad is ever ready, that is about 10 seconds after
        // start (0.2 + 5 × 2 = 10.2).
        if (++videoCounter > 5) cancel_invoke(kCheck);
        return;
    }
    set_button(true);
}

void CoinsRewardOfferwall::ShowRewardedVideo() {
    // A second tap while the video is up asks for nothing more.
    if (isShowClicked) return;
    MyAdsManager* m = MyAdsManager::Instance();
    if (!m) return;
    isShowClicked = true;
    const auto& tier = MyAdsManager::statics();
    if (tier.AdsForAboveThree) {
        m->onRewardedVideoCompleteEvent.add(*this, kCompleted);
        Vela_AdsManager::ShowRewardedVideo();
    } else if (tier.adsForThreeGb) {
        m->onRewardedInterstitialCompleteEvent.add(*this, kCompleted);
        m->onRewardedInterstitialSkippedEvent.add(*this, kSkip);
        m->ShowRewardedInterstitialAd();
    }
    // The check does not look at isShowClicked and would go on switching the button during the ad.
    // The completion schedules it again unless showOneTime is set.
    cancel_invoke(kCheck);
}

void CoinsRewardOfferwall::onRewardSkip() {
    if (MyAdsManager* m = MyAdsManager::Instance()) {
        m->onRewardedInterstitialCompleteEvent.remove(*this, kCompleted);
        m->onRewardedInterstitialSkippedEvent.remove(*this, kSkip);
    }
}

// Drops the subscriptions of both tiers, so callers need not know which one the press used.
void CoinsRewardOfferwall::unsubscribe() {
    if (MyAdsManager* m = MyAdsManager::Instance()) {
        m->onRewardedVideoCompleteEvent.remove(*this, kCompleted);
        m->onRewardedInterstitialCompleteEvent.remove(*this, kCompleted);
        m->onRewardedInterstitialSkippedEvent.remove(*this, kSkip);
    }
}

void CoinsRewardOfferwall::RewardedVideoCompleted() {
    // A completion that was not asked for by this panel (or a repeated delivery) pays nothing.
    if (!isShowClicked) return;
    isShowClicked = false;
    unsubscribe();
    set_button(false);
    std::string info;
    switch (reward) {
        case RewardTypes::Coins:
            // Coins are added and saved before the dialog and the listeners run, so the payment
            // does not wait on either.
            SaveData::Instance().Coins += coinsToGive;
            Vela_SaveLoad::SaveProgress();
            info = "Congrats! You have got " + std::to_string(coinsToGive) + " Coins.";
            break;
        // For a car or an extra day only the text is chosen here; the grant itself is left to
        // onCompleteEvent or the message target. Other leaves info empty, so no dialog opens.
        case RewardTypes::car: info = "Congrats! You have got a new car"; break;
        case RewardTypes::ExtraDay: info = "Congrats! You have got Extra Day Reward"; break;
        case RewardTypes::Other: break;
    }
    if (!info.empty())
        if (GameObject* dialog = RewardedDialog.get())
            if (Text* t = infoText.get()) {
                t->set_text(info);
                dialog->set_active(true);
            }
    onCompleteEvent.invoke();
    if (GameObject* target = objectToSendMessage.get())
        if (!messageMethodName.empty()) target->send_message(messageMethodName, {}, false);
    // The completion may have closed the offer (a mode it unlocked hides its watch button).
    if (!showOneTime && is_active_and_enabled()) invoke_repeating(kCheck, 2.0f, 2.0f);
}

}  // namespace sy
