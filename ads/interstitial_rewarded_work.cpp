/*
 * Chains timed routines that wait in real time and hand over to one another. start() launches
 * StartSequence, which either plays a plain interstitial or goes on through
 * showRewardedInterstitial to countdownStart. From there onRewaredInterstitialComplete or
 * onSkipButtonClick decides the ending. The manager is reached through a handle that is resolved
 * again at each use, because it can go away during a wait, and its isRewardedInterstitialShown
 * flag tells showAdOnSkip whether a plain interstitial is still due.
 */
#include "ads/interstitial_rewarded_work.hpp"

#include "ads/ad_context.hpp"
#include "ads/vela_ads_manager.hpp"
#include "platform/scene/app.hpp"

namespace sy {

namespace {
// An unassigned or destroyed object is skipped, so a screen may leave panels out.
void set_active(const Handle<GameObject>& h, bool on) {
    if (GameObject* g = h.get()) g->set_active(on);
}
}  // namespace

// The event lists get onSkipButtonClick and onRewaredInterstitialComplete by name, so these op
// names must stay equal to the strings in countdownStart and unsubscribe.
void InterstitialRewardedWork::describe(Describe<InterstitialRewardedWork>& d) {
    d.field("interstitailScreen", &InterstitialRewardedWork::interstitailScreen)
        .field("rewardInterstitialCountDownPanel", &InterstitialRewardedWork::rewardInterstitialCountDownPanel)
        .field("countDownText", &InterstitialRewardedWork::countDownText)
        .field("rewardedPanel", &InterstitialRewardedWork::rewardedPanel)
        .field("isShowAdaptive", &InterstitialRewardedWork::isShowAdaptive)
        .field("oncompleteEvent", &InterstitialRewardedWork::oncompleteEvent)
        .field("rewardText", &InterstitialRewardedWork::rewardText)
        .field("currentRewardAmount", &InterstitialRewardedWork::currentRewardAmount)
        .field("finalRewardAmount", &InterstitialRewardedWork::finalRewardAmount)
        .op("onSkipButtonClick", &InterstitialRewardedWork::onSkipButtonClick)
        .op("onRewaredInterstitialComplete", &InterstitialRewardedWork::onRewaredInterstitialComplete)
        .op("onRewardGrantedPanelOkClcik", &InterstitialRewardedWork::onRewardGrantedPanelOkClcik);
}

void InterstitialRewardedWork::start() { start_routine(StartSequence()); }

void InterstitialRewardedWork::on_destroy() { unsubscribe(); }

// A screen closed while its offer counts down stops listening: a later skip or reward of the manager's would
// otherwise try to start a routine on the hidden panel.
void InterstitialRewardedWork::on_disable() { unsubscribe(); }

void InterstitialRewardedWork::set_count(const char* text) {
    if (Text* t = countDownText.get()) t->set_text(text);
}

// Runs on completion, skip, disable and destroy, so several times for one offer; removing an entry
// that is already gone has to stay harmless.
void InterstitialRewardedWork::unsubscribe() {
    if (MyAdsManager* m = adInstance.get()) {
        m->onRewardedInterstitialCompleteEvent.remove(*this, "onRewaredInterstitialComplete");
        m->onRewardedInterstitialSkippedEvent.remove(*this, "onSkipButtonClick");
    }
}

Routine InterstitialRewardedWork::StartSequence() {
    countDownTimerDelay = 1.0f;
    adInstance = Handle<MyAdsManager>(MyAdsManager::Instance());
    co_await wait_realtime(1.0);
    MyAdsManager* m = adInstance.get();
    // Needs the remote switches, the feature turned on and a loaded ad; if one is lacking, the
    // plain interstitial below is used.
    if (ad_context::remote_exists() && ad_context::rewarded_interstitial() && m && m->isRewardedInterstitialAdReady()) {
        start_routine(showRewardedInterstitial());
        co_return;
    }
    if (!m) co_return;
    if (ad_context::parking_jam_mode()) m->showOnlyAdmobInterstitial(PlaceholderName::OnComplete);
    else Vela_AdsManager::ShowInterstitial(PlaceholderName::OnComplete);
    set_active(interstitailScreen, false);
    if (isShowAdaptive) start_routine(delayShowAdaptiveBanner());
}

Routine InterstitialRewardedWork::showRewardedInterstitial() {
    // Readiness is asked again after the wait, since the ad seen by StartSequence may be gone by
    // now.
    co_await wait_realtime(0.1);
    MyAdsManager* m = adInstance.get();
    if (m && m->isRewardedInterstitialAdReady()) {
        set_active(interstitailScreen, true);
        start_routine(countdownStart());
    } else {
        set_active(interstitailScreen, false);
        if (m) m->isRewardedInterstitialShown = false;
    }
}

Routine InterstitialRewardedWork::countdownStart() {
    // Subscribes before the first wait so that a skip during the countdown is heard too.
    if (MyAdsManager* m = adInstance.get()) {
        m->onRewardedInterstitialCompleteEvent.add(*this, "onRewaredInterstitialComplete");
        m->onRewardedInterstitialSkippedEvent.add(*this, "onSkipButtonClick");
    }
    set_count("03");
    // Three waits of 1 second put the ad about 3 seconds after the offer appears.
    co_await wait_realtime(countDownTimerDelay);
    set_count("02");
    co_await wait_realtime(countDownTimerDelay);
    set_count("01");
    co_await wait_realtime(countDownTimerDelay);
    set_count("00");
    if (MyAdsManager* m = adInstance.get()) m->ShowRewardedInterstitialAd();
    set_active(rewardInterstitialCountDownPanel, false);
}

void InterstitialRewardedWork::onRewaredInterstitialComplete() {
    // Marks the offer as used, which keeps showAdOnSkip from adding a plain interstitial.
    if (MyAdsManager* m = adInstance.get()) m->isRewardedInterstitialShown = true;
    set_active(rewardInterstitialCountDownPanel, false);
    set_active(rewardedPanel, true);
    oncompleteEvent.invoke();
    unsubscribe();
}

void InterstitialRewardedWork::onSkipButtonClick() {
    // Skip pressed in time stops the countdown, so the rewarded interstitial is never shown.
    stop_all_routines();
    set_active(rewardInterstitialCountDownPanel, false);
    // Must be false before showAdOnSkip starts, as that routine plays its interstitial only then.
    if (MyAdsManager* m = adInstance.get()) m->isRewardedInterstitialShown = false;
    unsubscribe();
    set_active(interstitailScreen, false);
    // Started after stop_all_routines, which would otherwise end this routine as well.
    start_routine(showAdOnSkip());
}

Routine InterstitialRewardedWork::showAdOnSkip() {
    if (MyAdsManager* m = adInstance.get(); m && !m->isRewardedInterstitialShown)
        Vela_AdsManager::ShowInterstitial(PlaceholderName::OnComplete);
    co_await wait_realtime(1.0);
    if (isShowAdaptive) Vela_AdsManager::showAdaptiveBanner();
}

// On the rewarded path the adaptive banner waits for this confirmation, so it does not come up
// while the reward panel is open.
void InterstitialRewardedWork::onRewardGrantedPanelOkClcik() {
    set_active(interstitailScreen, false);
    set_active(rewardedPanel, false);
    if (isShowAdaptive) Vela_AdsManager::showAdaptiveBanner();
}

Routine InterstitialRewardedWork::delayShowAdaptiveBanner() {
    co_await wait_realtime(0.5);
    if (adInstance.get()) Vela_AdsManager::showAdaptiveBanner();
}

Routine InterstitialRewardedWork::delayShowBanner() {
    co_await wait_realtime(0.3);
    Vela_AdsManager::ShowBanner();
}

}  // namespace sy
