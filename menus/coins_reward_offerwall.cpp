#include "menus/coins_reward_offerwall.hpp"

#include "ads/my_ads_manager.hpp"
#include "ads/vela_ads_manager.hpp"
#include "core/helper.hpp"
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
constexpr const char* kFailed = "onRewardFailed";
constexpr const char* kNoVideo = "No video ready yet. Try again soon!";
constexpr const char* kClosedEarly = "Watch to the end to get the reward.";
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
        .field("messageText", &CoinsRewardOfferwall::messageText)
        .op("ShowRewardedVideo", &CoinsRewardOfferwall::ShowRewardedVideo)
        .op(kCompleted, &CoinsRewardOfferwall::RewardedVideoCompleted)
        .op(kSkip, &CoinsRewardOfferwall::onRewardSkip)
        .op(kFailed, &CoinsRewardOfferwall::onRewardFailed)
        .op(kCheck, &CoinsRewardOfferwall::CheckRewardedVideoAvailability);
}

void CoinsRewardOfferwall::start() {
    started_ = true;
    if (GameObject* dialog = RewardedDialog.get()) dialog->set_active(false);
    set_button(videoReady() ? Look::Ready : Look::NotReady);
    restart_checks(0.2f);
}

void CoinsRewardOfferwall::on_enable() {
    // The offer's panel opened again: a one-time offer is on offer again, and a check that gave up starts
    // over. A video still on its way keeps its request.
    if (!started_ || isShowClicked) return;
    done_ = false;
    set_button(videoReady() ? Look::Ready : Look::NotReady);
    restart_checks(0.2f);
}

void CoinsRewardOfferwall::on_destroy() { unsubscribe(); }

void CoinsRewardOfferwall::restart_checks(float first) {
    videoCounter = 0;
    cancel_invoke(kCheck);
    invoke_repeating(kCheck, first, 2.0f);
}

void CoinsRewardOfferwall::set_button(Look look) {
    Button* b = watchAdButton.get();
    if (!b) return;
    if (!tint_saved_) {
        normal_ = b->normalColor;
        highlighted_ = b->highlightedColor;
        tint_saved_ = true;
    }
    if (look == Look::Ready) b->game_object().set_active(true);
    // Not ready still answers a press (with a toast), dimmed and without its pulse; off takes none.
    b->set_interactable(look != Look::Off);
    b->normalColor = look == Look::Ready ? normal_ : b->disabledColor;
    b->highlightedColor = look == Look::Ready ? highlighted_ : b->disabledColor;
    if (auto* anim = b->game_object().get_component<Animator>()) anim->set_enabled(look == Look::Ready);
}

void CoinsRewardOfferwall::toast(const std::string& message) {
    app().log().log(message);
    if (Text* t = messageText.get()) Helper::ShowMessage(*t, message, Color(1.0f, 0.87f, 0.25f, 1.0f), 2.0f);
}

bool CoinsRewardOfferwall::videoReady() const {
    MyAdsManager* m = MyAdsManager::Instance();
    if (!m) return false;
    const auto& tier = MyAdsManager::statics();
    if (tier.AdsForAboveThree) return m->IsRewardedVideoesAvailable();
    if (tier.adsForThreeGb) return m->isRewardedInterstitialAdReady();
    return false;
}

void CoinsRewardOfferwall::CheckRewardedVideoAvailability() {
    if (!MyAdsManager::Instance()) {
        cancel_invoke(kCheck);
        set_button(done_ ? Look::Off : Look::NotReady);
        return;
    }
    if (done_ || isShowClicked) {
        cancel_invoke(kCheck);
        return;
    }
    if (!videoReady()) {
        set_button(Look::NotReady);
        app().log().log("Rewarded Video Not Available !");
        if (++videoCounter > 5) cancel_invoke(kCheck);
        return;
    }
    set_button(Look::Ready);
}

void CoinsRewardOfferwall::ShowRewardedVideo() {
    // A second tap while the video is up asks for nothing more; a paid one-time offer is over.
    if (isShowClicked || done_) return;
    MyAdsManager* m = MyAdsManager::Instance();
    if (!videoReady()) {
        // The press is answered, and the offer looks again (a check that had given up starts over).
        toast(kNoVideo);
        set_button(Look::NotReady);
        restart_checks(2.0f);
        return;
    }
    isShowClicked = true;
    const auto& tier = MyAdsManager::statics();
    if (tier.AdsForAboveThree) {
        m->onRewardedVideoCompleteEvent.add(*this, kCompleted);
        m->onRewardedVideoFailedEvent.add(*this, kFailed);
        m->onRewardedVideoSkippedEvent.add(*this, kSkip);
        Vela_AdsManager::ShowRewardedVideo();
    } else {
        m->onRewardedInterstitialCompleteEvent.add(*this, kCompleted);
        m->onRewardedInterstitialSkippedEvent.add(*this, kSkip);
        m->ShowRewardedInterstitialAd();
    }
    cancel_invoke(kCheck);
}

void CoinsRewardOfferwall::onRewardSkip() {
    // Closed or skipped before its end: nothing is paid and the offer is there again.
    if (!isShowClicked) return;
    isShowClicked = false;
    unsubscribe();
    toast(kClosedEarly);
    restart_checks(0.2f);
}

void CoinsRewardOfferwall::onRewardFailed() {
    // No video came on screen: the press is answered and the offer is there again.
    if (!isShowClicked) return;
    isShowClicked = false;
    unsubscribe();
    toast(kNoVideo);
    set_button(Look::NotReady);
    restart_checks(2.0f);
}

void CoinsRewardOfferwall::unsubscribe() {
    if (MyAdsManager* m = MyAdsManager::Instance()) {
        m->onRewardedVideoCompleteEvent.remove(*this, kCompleted);
        m->onRewardedVideoFailedEvent.remove(*this, kFailed);
        m->onRewardedVideoSkippedEvent.remove(*this, kSkip);
        m->onRewardedInterstitialCompleteEvent.remove(*this, kCompleted);
        m->onRewardedInterstitialSkippedEvent.remove(*this, kSkip);
    }
}

void CoinsRewardOfferwall::RewardedVideoCompleted() {
    // A completion that was not asked for by this panel (or a repeated delivery) pays nothing.
    if (!isShowClicked) return;
    isShowClicked = false;
    unsubscribe();
    done_ = showOneTime;
    set_button(Look::Off);
    std::string info;
    switch (reward) {
        case RewardTypes::Coins:
            SaveData::Instance().Coins += coinsToGive;
            Vela_SaveLoad::SaveProgress();
            info = "Congrats! You have got " + std::to_string(coinsToGive) + " Coins.";
            break;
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
    if (!showOneTime && is_active_and_enabled()) restart_checks(2.0f);
}

}  // namespace sy
