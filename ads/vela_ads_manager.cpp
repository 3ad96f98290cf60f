/*
 * Stands between the screens and MyAdsManager: a request passes only while the device is online
 * and, for interstitials and banners to be shown, while the ad switches allow it. It then goes to
 * the manager instance, or is logged and dropped when there is none. Nothing is returned, so a
 * caller does not learn whether an ad came up.
 */
#include "ads/vela_ads_manager.hpp"

#include "ads/ad_context.hpp"
#include "ads/my_ads_manager.hpp"
#include "platform/scene/app.hpp"

namespace sy {

namespace {
// The callers are static and have no object of their own through which to reach the log.
Log& debug_log() { return App::current().log(); }
}  // namespace

void Vela_AdsManager::ShowInterstitial(PlaceholderName SceneId) {
    if (!ad_context::online()) return;
    if (ad_context::remote_exists()) {
        if (!ad_context::can_show_interstitial(SceneId)) return;
        if (ad_context::hide_all_ads()) return;
    }
    MyAdsManager* m = MyAdsManager::Instance();
    if (!m) {
        debug_log().log("Direct Ads Instance Not Found !");
        return;
    }
    // Pacing is asked before the placement is stored: noteInterstitialShown() copies
    // requestedPlacement as the last one shown, so a refused request must not overwrite it.
    if (!m->CanShowInterstitialNow(SceneId)) return;
    m->requestedPlacement = SceneId;
    // The ad-free flags keep the banner away, not the interstitial.
    if (!ad_context::session_ad_free())
        m->isShowBannerAfterCallBack = !(SceneId == PlaceholderName::OnComplete || SceneId == PlaceholderName::OnFailed);
    debug_log().log("Show Ad Called ----------> Sequence ID :  | Scene : ");
    m->ShowInterstitialAds(m->adPriority);
}

// Only reachability is checked here; the remote switches and the pacing of
// CanShowInterstitialNow() do not apply.
void Vela_AdsManager::ShowRewardedVideo() {
    if (!ad_context::online()) return;
    debug_log().log("Show Ad Called ---------->  Scene : ");
    MyAdsManager* m = MyAdsManager::Instance();
    if (!m) {
        debug_log().warning(" Ads Instance Not Found !");
        return;
    }
    debug_log().log("Show Ad Called ----------> Sequence ID :  | Scene : ");
    m->ShowRewardedVideo(m->adPriority);
}

void Vela_AdsManager::ShowBanner() {
    if (!ad_context::online()) return;
    if (ad_context::remote_exists() && (!ad_context::banner_show() || ad_context::hide_all_ads())) return;
    MyAdsManager* m = MyAdsManager::Instance();
    if (!m) {
        debug_log().warning(" Ads Instance Not Found !");
        return;
    }
    if (ad_context::session_ad_free()) return;
    debug_log().log("Show Banner Called ----------> Sequence ID :  | Scene : ");
    m->ShowAdmobBanner();
}

void Vela_AdsManager::HideBanner() {
    if (!ad_context::online()) return;
    MyAdsManager* m = MyAdsManager::Instance();
    if (!m) {
        debug_log().warning("Ads Instance Not Found !");
        return;
    }
    debug_log().log("Hide Banner Called ---------->");
    m->HideAdmobBanner();
}

// Saves no flag itself. HideAdmobBanner() touches the banner view only while hide_all_ads() is
// false, so this call has to come before that turns true.
void Vela_AdsManager::RemoveAdvertisements() { HideBanner(); }

// The manager's own method checks only reachability, so the remote switch and hide_all_ads() are
// tested here.
void Vela_AdsManager::showAdaptiveBanner() {
    if (!ad_context::online()) return;
    if (ad_context::remote_exists() && (!ad_context::show_adaptive(PlaceholderName::adaptiveBanner) || ad_context::hide_all_ads()))
        return;
    MyAdsManager* m = MyAdsManager::Instance();
    if (!m) {
        debug_log().warning("Ads Instance Not Found !");
        return;
    }
    m->showAdaptiveBanner();
}

void Vela_AdsManager::hideAdaptiveBanner() {
    if (!ad_context::online()) return;
    MyAdsManager* m = MyAdsManager::Instance();
    if (!m) {
        debug_log().warning("Ads Instance Not Found !");
        return;
    }
    m->hideAdaptiveBanner();
}

}  // namespace sy
