/*
 * Runs the offer from the random pick to the loan. start() chooses the vehicle and shows the
 * panel, ShowRewardedVideo asks for a video, and a completed, failed or skipped event ends the
 * request. `requested_` ties these together: it is set before the video is shown and cleared by
 * the first outcome, and the handlers do nothing while it is false. `rndm` carries the chosen
 * index from start() to the completion, which passes it to GameControllerBase.
 */
#include "menus/rewarded_caronvideo.hpp"

#include <random>

#include "ads/my_ads_manager.hpp"
#include "ads/vela_ads_manager.hpp"
#include "core/game_controller_base.hpp"
#include "core/helper.hpp"
#include "core/save_data.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/run_random.hpp"
#include "platform/ui/animator.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"

namespace sy {

namespace {
// Each string serves both as the op name in describe() and as the listener name given to the ad
// events; sharing the constant keeps the two equal.
constexpr const char* kCompleted = "RewardedVideoCompleted";
constexpr const char* kFailed = "onRewardFailed";
constexpr const char* kSkip = "onRewardSkip";

// Accepts null, so optional handles can be passed without a check at each call.
void show(GameObject* g, bool on) {
    if (g) g->set_active(on);
}
}  // namespace

void RewardedCaronvideo::describe(Describe<RewardedCaronvideo>& d) {
    d.field("watchAdButton", &RewardedCaronvideo::watchAdButton)
        .field("infoText", &RewardedCaronvideo::infoText)
        .field("shortTestDrivePanel", &RewardedCaronvideo::shortTestDrivePanel)
        .field("driveNowbutton", &RewardedCaronvideo::driveNowbutton)
        .field("showOneTime", &RewardedCaronvideo::showOneTime)
        .field("objectToSendMessage", &RewardedCaronvideo::objectToSendMessage)
        .field("messageMethodName", &RewardedCaronvideo::messageMethodName)
        .field("reward", &RewardedCaronvideo::reward)
        .field("ThreeDCars", &RewardedCaronvideo::ThreeDCars)
        .field("vehicleNameText", &RewardedCaronvideo::vehicleNameText)
        .op("ShowRewardedVideo", &RewardedCaronvideo::ShowRewardedVideo)
        .op(kCompleted, &RewardedCaronvideo::RewardedVideoCompleted)
        .op("onDriveNowClick", &RewardedCaronvideo::onDriveNowClick)
        .op(kFailed, &RewardedCaronvideo::onRewardFailed)
        .op(kSkip, &RewardedCaronvideo::onRewardSkip);
}

// The completion listener stays for as long as the panel is enabled; the failed and skipped ones
// are added per request.
void RewardedCaronvideo::on_enable() {
    if (MyAdsManager* m = MyAdsManager::Instance()) m->onRewardedVideoCompleteEvent.add(*this, kCompleted);
}

void RewardedCaronvideo::on_disable() {
    if (MyAdsManager* m = MyAdsManager::Instance()) m->onRewardedVideoCompleteEvent.remove(*this, kCompleted);
    unsubscribe_request();
    // A request still pending at this point is given up: should its video complete after the panel
    // is enabled again, the handler finds the flag false and grants nothing.
    requested_ = false;
}

// Leaves the completion listener alone, since that one belongs to the on_enable and on_disable
// pair.
void RewardedCaronvideo::unsubscribe_request() {
    if (MyAdsManager* m = MyAdsManager::Instance()) {
        m->onRewardedVideoFailedEvent.remove(*this, kFailed);
        m->onRewardedVideoSkippedEvent.remove(*this, kSkip);
    }
}

void RewardedCaronvideo::toast(const std::string& message, Color colour, float seconds) {
    app().log().log(message);
    if (GameObject* info = infoText.get())
        if (Text* t = info->get_component<Text>()) Helper::ShowMessage(*t, message, colour, seconds);
}

// Hides the offer first and shows it only if a video is ready, the saved list has at least two
// vehicles and the picked one is locked. The pick is made once: landing on an unlocked vehicle
// means no offer, not another try.
void RewardedCaronvideo::start() {
    GameObject* panel = shortTestDrivePanel.get();
    GameObject* watch = watchAdButton.get() ? &watchAdButton->game_object() : nullptr;
    auto pulse = [&](bool on) {
        if (watch)
            if (auto* a = watch->get_component<Animator>()) a->set_enabled(on);
    };
    // Without a test-drive panel the watch button keeps its state here, and no vehicle is picked
    // further down.
    if (panel) {
        show(watch, false);
        pulse(false);
        show(panel, false);
        show(driveNowbutton.get(), false);
    }
    MyAdsManager* m = MyAdsManager::Instance();
    if (!m || !m->IsRewardedVideoesAvailable()) {
        show(panel, false);
        show(watch, false);
        show(driveNowbutton.get(), false);
        for (auto& car : ThreeDCars) show(car.get(), false);
        app().log().log("Rewarded Video Not Available !");
        return;
    }
    const auto& players = SaveData::Instance().players;
    // Fewer than two vehicles would give the distribution below an upper bound under its lower
    // bound of 1, which it does not allow.
    if (!panel || players.size() < 2) return;
    // Both ends are included: with 5 vehicles the pick is 1 to 4, so index 0 is never offered.
    std::uniform_int_distribution<int> pick(1, static_cast<int>(players.size()) - 1);
    rndm = pick(run_random(app()));
    if (!players[static_cast<size_t>(rndm)].Locked) return;
    show(panel, true);
    show(watch, true);
    pulse(true);
    // The model list may be shorter than the vehicle list; the offer then shows without a model.
    if (rndm < static_cast<int>(ThreeDCars.size())) show(ThreeDCars[static_cast<size_t>(rndm)].get(), true);
    show(driveNowbutton.get(), false);
    if (Text* t = vehicleNameText.get()) t->set_text(players[static_cast<size_t>(rndm)].Name);
}

void RewardedCaronvideo::ShowRewardedVideo() {
    // One video per press: the offer pays only for a video it asked for.
    if (requested_) return;
    MyAdsManager* m = MyAdsManager::Instance();
    if (!m || !m->IsRewardedVideoesAvailable()) {
        app().log().log("Rewarded Video Not Available !");
        toast("No video ready yet. Try again soon!", Color(1.0f, 0.87f, 0.25f, 1.0f), 2.0f);
        return;
    }
    // Set before the listeners are added and the video is shown, because an outcome reported
    // during the show call would be ignored if the flag were still false.
    requested_ = true;
    // Subscribed again for this request: a failed show elsewhere may have emptied the completion list.
    m->onRewardedVideoCompleteEvent.add(*this, kCompleted);
    m->onRewardedVideoFailedEvent.add(*this, kFailed);
    m->onRewardedVideoSkippedEvent.add(*this, kSkip);
    Vela_AdsManager::ShowRewardedVideo();
}

void RewardedCaronvideo::onRewardFailed() {
    if (!requested_) return;
    // Clearing the flag is what lets the next press through the check in ShowRewardedVideo.
    requested_ = false;
    unsubscribe_request();
    toast("No video ready yet. Try again soon!", Color(1.0f, 0.87f, 0.25f, 1.0f), 2.0f);
}

void RewardedCaronvideo::onRewardSkip() {
    if (!requested_) return;
    requested_ = false;
    unsubscribe_request();
    toast("Watch to the end to get the reward.", Color(1.0f, 0.87f, 0.25f, 1.0f), 2.0f);
}

void RewardedCaronvideo::RewardedVideoCompleted() {
    // Another offer's video completing while this panel is up is not this offer's reward.
    if (!requested_) return;
    // Cleared before anything is granted, so a second completion call for the same video returns
    // at the check above and the reward is given once.
    requested_ = false;
    unsubscribe_request();
    // With a test-drive panel, the watch button gives way to the drive button.
    if (shortTestDrivePanel.get()) {
        if (Button* b = watchAdButton.get()) b->game_object().set_active(false);
        show(driveNowbutton.get(), true);
    }
    // Only the car reward records the loan, as an index plus a flag; for other reward types the
    // message below is the sole effect outside this panel.
    if (reward == RewardTypes::car) {
        if (GameObject* info = infoText.get())
            if (Text* t = info->get_component<Text>()) Helper::ShowMessage(*t, "Congrats! You have got a new car", Color(0, 1, 0, 1), 3.0f);
        GameControllerBase::rewaredPlayer() = rndm;
        GameControllerBase::isRewardedPlayer() = true;
    }
    // Sent for every reward type and after the loan is recorded, so the receiver can already read
    // it. An unset target or an empty method name sends nothing.
    if (GameObject* target = objectToSendMessage.get())
        if (!messageMethodName.empty()) target->send_message(messageMethodName, {}, false);
}

void RewardedCaronvideo::onDriveNowClick() {
    // Hides just the model of the offered vehicle and leaves the loan as recorded. The range check
    // is needed because `rndm` indexes the vehicle list, which can be longer than this one.
    if (rndm >= 0 && rndm < static_cast<int>(ThreeDCars.size())) show(ThreeDCars[static_cast<size_t>(rndm)].get(), false);
}

}  // namespace sy
