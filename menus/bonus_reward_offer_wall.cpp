/*
 * Runs one rewarded-video request at a time for a dialog. A repeating check lights the watch
 * button, a press subscribes to the ad manager's events and asks for the video, and the completed
 * or failed handler ends the request. The requested_ flag ties these together: it blocks a second
 * press, keeps the check from lighting the button, and makes a late or repeated event do nothing.
 */
#include "menus/bonus_reward_offer_wall.hpp"

#include "ads/my_ads_manager.hpp"
#include "ads/vela_ads_manager.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"

namespace sy {

namespace {
// These strings name methods for invoke_repeating and the ad events, so they must equal the op
// names registered in describe(), which uses the same constants.
constexpr const char* kCheck = "CheckRewardedVideo";
constexpr const char* kCompleted = "RewardedVideoCompleted";
constexpr const char* kFailed = "onRewardFailed";
}  // namespace

void SpecialRewardOfferWall::describe(Describe<SpecialRewardOfferWall>& d) {
    d.field("OfferWallDialog", &SpecialRewardOfferWall::OfferWallDialog)
        .field("watchAdButton", &SpecialRewardOfferWall::watchAdButton)
        .field("infoText", &SpecialRewardOfferWall::infoText)
        .field("SequenceID", &SpecialRewardOfferWall::SequenceID)
        .field("showOneTime", &SpecialRewardOfferWall::showOneTime)
        .field("objectToSendMessage", &SpecialRewardOfferWall::objectToSendMessage)
        .field("messageMethodName", &SpecialRewardOfferWall::messageMethodName)
        .field("onComplete", &SpecialRewardOfferWall::onComplete)
        .op("ShowRewardedVideo", &SpecialRewardOfferWall::ShowRewardedVideo)
        .op(kCompleted, &SpecialRewardOfferWall::RewardedVideoCompleted)
        .op(kCheck, &SpecialRewardOfferWall::CheckRewardedVideo)
        .op(kFailed, &SpecialRewardOfferWall::onRewardFailed);
}

void SpecialRewardOfferWall::start() {
    if (GameObject* d = OfferWallDialog.get()) d->set_active(false);
    set_button(false);
    // The button comes alive with a ready video, checked at once and then every 5 seconds.
    invoke_repeating(kCheck, 0.0f, 5.0f);
}

void SpecialRewardOfferWall::on_destroy() { unsubscribe(); }

void SpecialRewardOfferWall::unsubscribe() {
    if (MyAdsManager* m = MyAdsManager::Instance()) {
        m->onRewardedVideoCompleteEvent.remove(*this, kCompleted);
        m->onRewardedVideoFailedEvent.remove(*this, kFailed);
        m->onRewardedVideoSkippedEvent.remove(*this, kFailed);
    }
}

void SpecialRewardOfferWall::onRewardFailed() {
    if (!requested_) return;
    requested_ = false;
    unsubscribe();
    // Must come after requested_ is cleared, or the check would keep the button off.
    CheckRewardedVideo();
    if (showOneTime) invoke_repeating(kCheck, 5.0f, 5.0f);
}

void SpecialRewardOfferWall::set_button(bool live) {
    if (Button* b = watchAdButton.get()) b->set_interactable(live);
}

void SpecialRewardOfferWall::CheckRewardedVideo() {
    MyAdsManager* m = MyAdsManager::Instance();
    set_button(m && m->IsRewardedVideoesAvailable() && !requested_);
}

void SpecialRewardOfferWall::ShowRewardedVideo() {
    MyAdsManager* m = MyAdsManager::Instance();
    // The button is not dimmed here, so requested_ is what turns away a second press.
    if (requested_ || !m) return;
    requested_ = true;
    // Subscribed before the show call, so a result raised during that call is still heard.
    m->onRewardedVideoCompleteEvent.add(*this, kCompleted);
    m->onRewardedVideoFailedEvent.add(*this, kFailed);
    m->onRewardedVideoSkippedEvent.add(*this, kFailed);
    Vela_AdsManager::ShowRewardedVideo();
    if (showOneTime) cancel_invoke(kCheck);
}

void SpecialRewardOfferWall::RewardedVideoCompleted() {
    if (!requested_) return;
    requested_ = false;
    // The request is fully closed before the listeners below run, so one that starts a new request
    // does not lose its subscriptions.
    unsubscribe();
    if (GameObject* d = OfferWallDialog.get()) d->set_active(false);
    // Unless showOneTime is set, the repeating check is still running and can light the button
    // again within 5 seconds.
    set_button(false);
    onComplete.invoke();
    if (GameObject* target = objectToSendMessage.get())
        if (!messageMethodName.empty()) target->send_message(messageMethodName, {}, false);
}

}  // namespace sy
