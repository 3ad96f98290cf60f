// MyAdsManager: the standard and adaptive banners, the orientation rebuild, the app-open ad and the rewarded
// interstitial.
#include "ads/ad_context.hpp"
#include "ads/my_ads_manager.hpp"
#include "platform/device/device.hpp"
#include "platform/scene/app.hpp"
#include "platform/services/ad_networks.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/covered_areas.hpp"
#include "platform/ui/rect_transform.hpp"

namespace sy {

namespace {
// One request object without extra settings serves the loads in the code below.
const admob::AdRequest kEmptyRequest = admob::AdRequest::Builder().Build();

// A handle whose object is gone, or was never set, makes this do nothing, so callers need no check
// of their own.
void set_active(const Handle<GameObject>& h, bool on) {
    if (GameObject* g = h.get()) g->set_active(on);
}

// Whether the standard banner may come up: switched on remotely, and the player has not had ads removed
// (saved) or earned an ad-free run. The manager re-shows the banner by itself after full-screen ads and
// after an orientation change, so it asks this as well as the facade.
bool banner_allowed() {
    return ad_context::banner_show() && !ad_context::hide_all_ads() && !ad_context::session_ad_free();
}

// Screen pixels per canvas unit for a UI object of the banner layer, and its rectangle; none without either.
struct Placement {
    // Callers test only this pointer. placement_of fills it together with a positive scale or not
    // at all, so a non-null rect also means that dividing by scale is valid.
    RectTransform* rect = nullptr;
    float scale = 0.0f;
};
Placement placement_of(GameObject& g) {
    auto* rt = g.get_component<RectTransform>();
    const Canvas* canvas = g.get_component_in_parent<Canvas>();
    if (!rt || !canvas) return {};
    const Device& d = g.app().device();
    const float scale = canvas->scale_for({static_cast<float>(d.screen_width()), static_cast<float>(d.screen_height())});
    // A scale of zero or less counts as no placement, because fit_frame, place_black_strip and
    // rect_on_screen all divide by it.
    return scale > 0.0f ? Placement{rt, scale} : Placement{};
}

// Center counts as not at the top, so code that treats Center differently must test for it before
// asking here, as fit_frame and anchor_of do.
bool at_top(admob::AdPosition p) {
    return p == admob::AdPosition::Top || p == admob::AdPosition::TopLeft || p == admob::AdPosition::TopRight;
}

// Lays the adaptive banner's frame around the banner view: its size in canvas units with a margin and the
// caption strip, at the same screen edge and side as the banner.
void fit_frame(GameObject& frame, const admob::BannerView& view, admob::AdPosition position) {
    const Placement p = placement_of(frame);
    if (!p.rect) return;
    constexpr float kMargin = 10.0f;
    constexpr float kCaption = 30.0f;
    using P = admob::AdPosition;
    const float ax = (position == P::TopLeft || position == P::BottomLeft) ? 0.0f
                     : (position == P::TopRight || position == P::BottomRight) ? 1.0f
                                                                               : 0.5f;
    const float ay = position == P::Center ? 0.5f : at_top(position) ? 1.0f : 0.0f;
    // Both anchors in one point make sizeDelta the full size of the frame, not a difference from
    // its parent. With the pivot in the same point, anchoredPosition is simply the distance from
    // that edge or corner.
    p.rect->anchorMin = p.rect->anchorMax = p.rect->pivot = {ax, ay};
    // The view reports pixels while the rectangle works in canvas units. At scale 2 a view of 600
    // by 500 pixels is 300 by 250 units, and the frame becomes 320 by 300: 20 more across, 20 + 30
    // more in height.
    const glm::vec2 size{view.GetWidthInPixels() / p.scale, view.GetHeightInPixels() / p.scale};
    p.rect->sizeDelta = size + glm::vec2(2.0f * kMargin, 2.0f * kMargin + kCaption);
    // The banner sits flush with the screen edge; the frame reaches just past it on every side.
    const float x = ax == 0.0f ? -kMargin : ax == 1.0f ? kMargin : 0.0f;
    // The caption's 30 units end up on the inner side. At the bottom the frame starts 10 below the
    // edge and ends 40 above the banner; at the top it ends 40 under the banner. A centred frame
    // moves up by 15, which leaves 10 below the banner and 40 above it.
    const float y = ay == 0.0f ? -kMargin : ay == 1.0f ? kMargin : kCaption * 0.5f;
    p.rect->anchoredPosition = {x, y};
}

// Puts the black strip at the standard banner's edge of the screen, as tall as the banner.
void place_black_strip(GameObject& strip, admob::AdPosition position) {
    const Placement p = placement_of(strip);
    if (!p.rect) return;
    const float y = at_top(position) ? 1.0f : 0.0f;
    // Goes from the banner's density-independent height to pixels and then to canvas units. A
    // height of 50 at density 3 and scale 2 gives 150 pixels, so 75 units.
    const float height = static_cast<float>(admob::AdSize::Banner().height) * strip.app().system<AdNetworks>().density() / p.scale;
    p.rect->anchorMin = {0.0f, y};
    p.rect->anchorMax = {1.0f, y};
    // The pivot lies on the same edge as the anchors, so the strip grows inward from the screen
    // edge and needs no offset.
    p.rect->pivot = {0.5f, y};
    p.rect->anchoredPosition = {0.0f, 0.0f};
    // The anchors already span the full width, and sizeDelta is added to that span, so 0 across
    // means exactly as wide as the screen.
    p.rect->sizeDelta = {0.0f, height};
}

// Where a UI object of the banner layer (a direct child of its full-screen canvas) is on screen, in
// pixels, while it is active; laid out from its rectangle's fields, so it is right before the next frame
// draws it.
std::optional<UiRect> rect_on_screen(GameObject& g) {
    // An object that is hidden or about to be destroyed covers nothing, even though its rectangle
    // still holds values.
    if (!g.active_in_hierarchy() || g.destroy_pending()) return std::nullopt;
    const Placement p = placement_of(g);
    if (!p.rect) return std::nullopt;
    const Device& d = g.app().device();
    // The parent is the full-screen canvas, so its size in units is the screen size divided by the
    // scale. An object nested deeper would need its real parent's size here.
    const glm::vec2 parent = glm::vec2(static_cast<float>(d.screen_width()), static_cast<float>(d.screen_height())) / p.scale;
    const RectTransform& rt = *p.rect;
    const glm::vec2 a0 = rt.anchorMin * parent, a1 = rt.anchorMax * parent;
    const glm::vec2 size = (a1 - a0) + rt.sizeDelta;
    // Finds the pivot point first, then steps back by the pivot's share of the size to reach the
    // lower left corner. Take a top strip 75 units tall on a 1920 by 1080 screen at scale 2: the
    // parent is 960 by 540, the pivot point (480, 540) and the corner (0, 465). In pixels that is
    // (0, 930) with size 1920 by 150, which ends at 1080.
    const glm::vec2 low = a0 + (a1 - a0) * rt.pivot + rt.anchoredPosition - size * rt.pivot;
    return UiRect{low.x * p.scale, low.y * p.scale, size.x * p.scale, size.y * p.scale};
}

// Follows the same rule as the anchors in fit_frame, with y counted upward: TopRight gives (1, 1),
// Bottom gives (0.5, 0). The two must change together, or the reported anchor no longer matches
// the frame.
glm::vec2 anchor_of(admob::AdPosition p) {
    using P = admob::AdPosition;
    const float x = (p == P::TopLeft || p == P::BottomLeft) ? 0.0f : (p == P::TopRight || p == P::BottomRight) ? 1.0f : 0.5f;
    const float y = p == P::Center ? 0.5f : at_top(p) ? 1.0f : 0.0f;
    return {x, y};
}

}  // namespace

// ---- what the banner layer covers ------------------------------------------------------------------

void MyAdsManager::publishBannerLayer() {
    // A non-zero listener id marks the layer as published, so a second call adds no duplicate
    // sources.
    if (coverListener_) return;
    CoveredAreas& covered = app().system<CoveredAreas>();
    // The callbacks hold a handle instead of this, so one that runs after the manager is gone
    // finds null and reports no area.
    Handle<MyAdsManager> self(this);
    // Strip and bannerPosition are looked up on each call, so an orientation change shows in the
    // next answer without registering again. The size passed in is not used, as rect_on_screen
    // reads the device itself.
    coverSources_[0] = covered.add_source([self](glm::vec2) -> std::optional<CoveredAreas::Area> {
        MyAdsManager* m = self.get();
        GameObject* strip = m ? m->blackScreen.get() : nullptr;
        if (!strip) return std::nullopt;
        auto r = rect_on_screen(*strip);
        if (!r) return std::nullopt;
        return CoveredAreas::Area{"banner strip", *r, anchor_of(m->bannerPosition)};
    });
    coverSources_[1] = covered.add_source([self](glm::vec2) -> std::optional<CoveredAreas::Area> {
        MyAdsManager* m = self.get();
        GameObject* frame = m ? m->adaptiveFrame() : nullptr;
        if (!frame) return std::nullopt;
        auto r = rect_on_screen(*frame);
        if (!r) return std::nullopt;
        return CoveredAreas::Area{"adaptive frame", *r, anchor_of(m->adaptiveBannerPosition)};
    });
    // Strip and frame are sized in canvas units; a new screen size asks for them again.
    coverListener_ = covered.add_listener([self] {
        if (MyAdsManager* m = self.get()) m->fitBannerLayer();
    });
}

void MyAdsManager::unpublishBannerLayer() {
    // Uses find_system because CoveredAreas may already be gone when the manager is taken down;
    // then there is nothing to remove.
    if (CoveredAreas* covered = app().find_system<CoveredAreas>()) {
        for (int id : coverSources_) covered->remove_source(id);
        covered->remove_listener(coverListener_);
    }
    // The ids are zeroed in both cases, which lets publishBannerLayer register again later.
    coverSources_ = {0, 0};
    coverListener_ = 0;
}

void MyAdsManager::fitBannerLayer() {
    if (GameObject* strip = blackScreen.get()) place_black_strip(*strip, bannerPosition);
    // The frame takes its size from the banner view, so without a view it keeps the size it had.
    // The strip needs only the fixed banner height and is placed even while hidden.
    if (GameObject* frame = adaptiveFrame(); frame && adaptiveBannerView) fit_frame(*frame, *adaptiveBannerView, adaptiveBannerPosition);
}

// ---- standard banner -------------------------------------------------------------------------------

void MyAdsManager::ShowAdmobBanner() {
    if (!banner_allowed()) {
        set_active(blackScreen, false);
        return;
    }
    // Placed before it is switched on, since the edge may have changed while the strip was hidden.
    if (GameObject* strip = blackScreen.get()) place_black_strip(*strip, bannerPosition);
    set_active(blackScreen, true);
    // Show() is only for a view that exists and was hidden. In the other cases a delayed request
    // is started; if a view is already up, RequestAndShowAdmobBanner returns at once, so repeated
    // calls do not build a second one.
    if (!admobBannerView || isBannerShowing) {
        start_routine(delayRequestBanner());
        return;
    }
    admobBannerView->Show();
    isBannerShowing = true;
}

void MyAdsManager::HideAdmobBanner() {
    set_active(blackScreen, false);
    if (!ad_context::banner_show() || ad_context::hide_all_ads()) return;
    // The view is hidden, not destroyed, so ShowAdmobBanner can bring it back without loading
    // again. The flag tells the two states apart.
    if (admobBannerView && isBannerShowing) {
        admobBannerView->Hide();
        isBannerShowing = false;
    }
}

void MyAdsManager::RequestAndShowAdmobBanner(admob::AdPosition _adPosition) {
    // There is at most one standard banner view. Whoever wants a fresh one, for a retry or another
    // position, must destroy and reset the old one first, or this returns without a request.
    if (admobBannerView) return;
    admobBannerView = std::make_shared<admob::BannerView>(admobBannerId, admob::AdSize::Banner(), _adPosition);
    // The handlers are attached before LoadAd so that the outcome of the load finds them in place.
    admobBannerView->OnAdLoaded.add([this](std::string text) { HandleOnAdmobBannerLoaded(text); });
    admobBannerView->OnAdFailedToLoad.add([this](admob::AdError e) { HandleOnAdmobBannerFailedToLoad(e); });
    admobBannerView->LoadAd(kEmptyRequest);
    // A loaded banner view shows itself.
    isBannerShowing = true;
}

void MyAdsManager::HandleOnAdmobBannerLoaded(const std::string& text) { app().log().log("Banner Loaded: " + text); }

void MyAdsManager::HandleOnAdmobBannerFailedToLoad(const admob::AdError&) {
    // At most three reloads per run; the counter is not reset by a success.
    if (bannerRecheckCounter <= 2) {
        // The failed view has to be dropped here, otherwise the delayed request would find it and
        // return without loading.
        if (admobBannerView) {
            admobBannerView->Destroy();
            admobBannerView.reset();
        }
        start_routine(delayRequestBanner());
        ++bannerRecheckCounter;
    }
}

void MyAdsManager::setBannerBlackScreen() {
    // Each of these conditions leaves the strip as it is; none of them hides it.
    if (!ad_context::online() || !ad_context::banner_show() || ad_context::hide_all_ads() || !ad_context::save_exists()) return;
    set_active(blackScreen, !ad_context::remove_ads_saved());
}

Routine MyAdsManager::ShowBannerRountine() {
    co_await wait_realtime(constantDelay);
    ShowAdmobBanner();
}

Routine MyAdsManager::hideBannerRountine() {
    co_await wait_realtime(constantDelay);
    HideAdmobBanner();
}

// bannerPosition is read after the wait, so a request started just before an orientation change
// still builds its view at the new edge.
Routine MyAdsManager::delayRequestBanner() {
    co_await wait_realtime(constantDelay);
    // A new banner view shows itself once loaded: none for a player who went ad-free meanwhile.
    if (banner_allowed()) RequestAndShowAdmobBanner(bannerPosition);
}

// ---- adaptive banner -------------------------------------------------------------------------------

GameObject* MyAdsManager::adaptiveFrame() const {
    // The frame is found by its place in the scene, not by name: the second child of the manager's
    // first child. Reordering those objects would make another one the frame. Callers must expect
    // null, which comes back when either level is missing.
    if (game_object().child_count() == 0) return nullptr;
    GameObject* holder = game_object().child(0);
    return holder->child_count() > 1 ? holder->child(1) : nullptr;
}

void MyAdsManager::showAdaptiveBanner() {
    GameObject* frame = adaptiveFrame();
    if (!ad_context::online()) {
        // Without a connection no banner can load, so the frame is hidden and not left standing
        // empty.
        if (frame) frame->set_active(false);
        return;
    }
    if (frame) frame->set_active(true);
    // Works like ShowAdmobBanner: only a hidden view is shown again, and RequestAdaptiveBanner
    // itself returns if a view already exists.
    if (!adaptiveBannerView || isAdaptiveBannerShowing) {
        RequestAdaptiveBanner();
        return;
    }
    adaptiveBannerView->Show();
    isAdaptiveBannerShowing = true;
}

void MyAdsManager::RequestAdaptiveBanner() {
    if (!ad_context::online() || adaptiveBannerView) return;
    // The type Adaptive selects the fixed medium rectangle here; any other type gets the standard
    // banner size.
    const admob::AdSize size = _BannerType == adaptiveBanner::Adaptive ? admob::AdSize::MediumRectangle() : admob::AdSize::Banner();
    adaptiveBannerView = std::make_shared<admob::BannerView>(admobAdaptiveId, size, adaptiveBannerPosition);
    admob::BannerView& v = *adaptiveBannerView;
    v.OnAdLoaded.add([this](std::string) { HandleAdLoaded(); });
    v.OnAdFailedToLoad.add([this](admob::AdError e) { HandleAdFailedToLoad(e); });
    v.OnAdOpening.add([this] { HandleAdOpened(); });
    v.OnAdClosed.add([this] { HandleAdClosed(); });
    v.LoadAd(kEmptyRequest);
    // Set when the view is requested, not when it has loaded, because the retry in
    // delayRquestAdaptiveOnCallBacks runs only while this is true.
    isAdaptiveBannerShowing = true;
    if (GameObject* frame = adaptiveFrame()) fit_frame(*frame, v, adaptiveBannerPosition);
}

void MyAdsManager::HandleAdLoaded() {
    app().log().log("HandleAdLoaded event received");
    if (adaptiveBannerView) {
        app().log().log("Ad Height: " + std::to_string(static_cast<int>(adaptiveBannerView->GetHeightInPixels())) +
                        ", width: " + std::to_string(static_cast<int>(adaptiveBannerView->GetWidthInPixels())));
    }
    adaptiveCount = 0;
}

void MyAdsManager::HandleAdOpened() { app().log().log("HandleAdOpened event received"); }
void MyAdsManager::HandleAdClosed() { app().log().log("HandleAdClosed event received"); }

void MyAdsManager::HandleAdFailedToLoad(const admob::AdError& e) {
    app().log().log("HandleFailedToReceiveAd event received with message: " + e.message);
    // One retry per streak of failures; a successful load starts a new streak.
    if (adaptiveCount <= 0) {
        ++adaptiveCount;
        start_routine(delayRquestAdaptiveOnCallBacks(0.2f));
    }
}

Routine MyAdsManager::delayRquestAdaptiveOnCallBacks(float time) {
    // This routine is started from the failing view's own event. The short wait lets that handler
    // return before the view is destroyed. With the 0.2 seconds passed in, the new request follows
    // about 0.3 seconds after the failure.
    co_await wait_realtime(0.1);
    if (adaptiveBannerView) {
        adaptiveBannerView->Destroy();
        adaptiveBannerView.reset();
    }
    co_await wait_realtime(time);
    // If hideAdaptiveBanner has cleared the flag meanwhile, no new view is requested, since it
    // would come up on a screen that no longer wants it.
    if (isAdaptiveBannerShowing) RequestAdaptiveBanner();
}

void MyAdsManager::hideAdaptiveBanner() {
    // The frame is hidden before the connection is checked, so it goes away offline too.
    if (GameObject* frame = adaptiveFrame()) frame->set_active(false);
    if (!ad_context::online()) return;
    if (adaptiveBannerView && isAdaptiveBannerShowing) {
        adaptiveBannerView->Hide();
        isAdaptiveBannerShowing = false;
    }
}

// ---- orientation change ----------------------------------------------------------------------------

void MyAdsManager::start_UnloadingAds() { start_routine(UnloadingAds()); }

// Works in stages that are standardWait apart: old ads are dropped first, then requested again.
// The interstitial is requested after three waits, or after four when rewarded interstitials are
// switched on; the rewarded one then follows after a fifth.
Routine MyAdsManager::UnloadingAds() {
    const bool portrait = ad_context::portrait();
    // Portrait puts the banner at the bottom, landscape at the top. This is set before the first
    // wait, so the strip and a banner request that is already waiting use the new edge at once.
    bannerPosition = portrait ? admob::AdPosition::Bottom : admob::AdPosition::Top;
    // Without a banner (switched off, or an ad-free player) there is no strip behind it either.
    if (GameObject* strip = blackScreen.get()) place_black_strip(*strip, bannerPosition);
    set_active(blackScreen, !portrait && banner_allowed());
    co_await wait_realtime(standardWait);
    if (admobInterstitial) {
        admobInterstitial->Destroy();
        admobInterstitial.reset();
    }
    // A view gets its position when it is built. The old one must be destroyed and reset, or the
    // request below would return early and leave the banner at the former edge.
    if (admobBannerView) {
        admobBannerView->Destroy();
        admobBannerView.reset();
    }
    co_await wait_realtime(standardWait);
    if (statics().isLoadRewardedInterstitial) {
        if (rewardedInterstitialAd) {
            rewardedInterstitialAd->Destroy();
            rewardedInterstitialAd.reset();
        }
        co_await wait_realtime(standardWait);
    }
    // The new banner shows itself once loaded, so it is only asked for where a banner may be up.
    if (banner_allowed()) start_routine(delayRequestBanner());
    co_await wait_realtime(standardWait);
    RequestAdmobInterstitial();
    if (statics().isLoadRewardedInterstitial) {
        co_await wait_realtime(standardWait);
        RequestAdmobRewardedInterstitial();
    }
}

// ---- app-open ad -----------------------------------------------------------------------------------

void MyAdsManager::LoadOpenAppAd() {
    if (!ad_context::show_app_open(PlaceholderName::AppOpenAd) || ad_context::hide_all_ads()) {
        if (appOpenState == AppOpenState::Waiting) appOpenState = AppOpenState::Done;
        return;
    }
    Handle<MyAdsManager> self(this);
    admob::AppOpenAd::Load(admobOpenAppAdsId, admob::ScreenOrientation::LandscapeLeft, kEmptyRequest,
                           [self](std::shared_ptr<admob::AppOpenAd> ad, std::optional<admob::AdError> error) {
                               // A failed load is not retried.
                               MyAdsManager* m = self.get();
                               if (!m) return;
                               if (error || !ad) {
                                   if (m->appOpenState == AppOpenState::Waiting) m->appOpenState = AppOpenState::Done;
                                   return;
                               }
                               m->admobOpenAppAd = std::move(ad);
                           });
}

void MyAdsManager::HoldBackAppOpenAd() {
    if (appOpenState != AppOpenState::Waiting) return;
    appOpenState = AppOpenState::Done;
    appOpenHeldBack = true;
    app().log().log("App-open ad held back: the screen has a window open");
}

void MyAdsManager::ShowOpenAppAdIfAvailable() {
    if (!ad_context::show_app_open(PlaceholderName::AppOpenAd) || ad_context::hide_all_ads()) return;
    if (!admobOpenAppAd || isShowingAd) return;
    // Held back by a screen whose window waits for a tap: not shown in this run.
    if (appOpenHeldBack) return;
    appOpenState = AppOpenState::Showing;
    app().log().log("show call open");
    admob::AppOpenAd& ad = *admobOpenAppAd;
    ad.OnAdDidDismissFullScreenContent.add([this] { HandleAdDidDismissFullScreenContent(); });
    ad.OnAdFailedToPresentFullScreenContent.add([this](admob::AdError e) { HandleAdFailedToPresentFullScreenContent(e); });
    ad.OnAdDidPresentFullScreenContent.add([this] { HandleAdDidPresentFullScreenContent(); });
    ad.OnAdDidRecordImpression.add([this] { HandleAdDidRecordImpression(); });
    ad.OnPaidEvent.add([this](double) { HandlePaidEvent(); });
    ad.Show(placement_name(PlaceholderName::AppOpenAd));
}

void MyAdsManager::HandleAdDidPresentFullScreenContent() {
    isShowingAd = true;
    noteFullScreenAdShown();
}
void MyAdsManager::HandleAdDidRecordImpression() {}
void MyAdsManager::HandlePaidEvent() {}

void MyAdsManager::HandleAdDidDismissFullScreenContent() {
    if (admobOpenAppAd) admobOpenAppAd->Destroy();
    admobOpenAppAd.reset();
    isShowingAd = false;
    appOpenState = AppOpenState::Done;
}

void MyAdsManager::HandleAdFailedToPresentFullScreenContent(const admob::AdError&) {
    if (admobOpenAppAd) admobOpenAppAd->Destroy();
    admobOpenAppAd.reset();
    // The one show of the start-up is over: a reloaded ad is never shown.
    appOpenState = AppOpenState::Done;
    if (appOpenAdLoadCount <= 2) {
        start_routine(delayLoadAppOpen());
        ++appOpenAdLoadCount;
    }
}

Routine MyAdsManager::delayLoadAppOpen() {
    co_await wait_realtime(constantDelay);
    // LoadOpenAppAd asks the remote switch and the ad-free flag again, so a change during the wait
    // is respected.
    LoadOpenAppAd();
}

// ---- rewarded interstitial -------------------------------------------------------------------------

// A held ad that has been shown already (its reload comes 0.6 s after it closed) is not ready: a press on
// an offer would find nothing to show.
bool MyAdsManager::isRewardedInterstitialAdReady() const {
    return ad_context::online() && rewardedInterstitialAd != nullptr && rewardedInterstitialAd->IsLoaded();
}

// Also started by name through invoke(), so the strings in the calls below must follow if this
// method is renamed.
void MyAdsManager::RequestAdmobRewardedInterstitial() {
    if (!statics().isLoadRewardedInterstitial) return;
    // The ad held so far goes before the new load begins, so isRewardedInterstitialAdReady is
    // false until the new ad arrives.
    if (rewardedInterstitialAd) {
        rewardedInterstitialAd->Destroy();
        rewardedInterstitialAd.reset();
    }
    Handle<MyAdsManager> self(this);
    admob::RewardedInterstitialAd::Load(admobRewardedInterstitalId, kEmptyRequest,
                                        [self](std::shared_ptr<admob::RewardedInterstitialAd> ad, std::optional<admob::AdError> error) {
                                            if (MyAdsManager* m = self.get()) m->adLoadCallback(std::move(ad), error);
                                        });
}

void MyAdsManager::adLoadCallback(std::shared_ptr<admob::RewardedInterstitialAd> ad, const std::optional<admob::AdError>& error) {
    // A failed load is not retried.
    if (error || !ad) return;
    // Two requests can overlap and each deliver an ad. The later one takes the place of the
    // earlier, which has to be destroyed before its pointer is overwritten.
    if (rewardedInterstitialAd) rewardedInterstitialAd->Destroy();
    rewardedInterstitialAd = std::move(ad);
}

void MyAdsManager::ShowRewardedInterstitialAd() {
    HideAdmobBanner();
    if (!rewardedInterstitialAd) return;
    isRewardedInterstitialGranted = false;
    admob::RewardedInterstitialAd& ad = *rewardedInterstitialAd;
    ad.OnAdFailedToPresentFullScreenContent.clear();
    ad.OnAdDidPresentFullScreenContent.clear();
    ad.OnAdDidDismissFullScreenContent.clear();
    ad.OnPaidEvent.clear();
    ad.OnAdFailedToPresentFullScreenContent.add([this](admob::AdError) { HandleAdFailedToPresent(); });
    ad.OnAdDidPresentFullScreenContent.add([this] { HandleAdDidPresent(); });
    ad.OnAdDidDismissFullScreenContent.add([this] { HandleAdDidDismiss(); });
    ad.OnPaidEvent.add([this](double) { HandleRewardedPaidEvent(); });
    Handle<MyAdsManager> self(this);
    ad.Show([self](admob::Reward) {
        if (MyAdsManager* m = self.get()) m->userEarnedRewardCallback();
    }, placement_name(PlaceholderName::onReward));
}

void MyAdsManager::userEarnedRewardCallback() {
    if (onRewardedInterstitialCompleteEvent.empty()) return;
    // HandleAdDidDismiss reads this to tell an earned reward from a skip, then clears it for the
    // next ad.
    isRewardedInterstitialGranted = true;
    invoke("onRewardedInterstitialCompleteEventDelayed", 0.1f);
}

void MyAdsManager::onRewardedInterstitialCompleteEventDelayed() {
    onRewardedInterstitialCompleteEvent.invoke();
    // Subscribers serve for one reward only; whoever wants the next one has to subscribe again.
    // The next ad is requested 0.6 seconds later, so about 0.7 seconds after the reward.
    onRewardedInterstitialCompleteEvent.clear();
    invoke("RequestAdmobRewardedInterstitial", 0.6f);
}

void MyAdsManager::HandleAdDidPresent() {
    app().log().log("Rewarded interstitial ad has presented.");
    noteFullScreenAdShown();
}
void MyAdsManager::HandleRewardedPaidEvent() { app().log().log("Rewarded interstitial ad has received a paid event."); }

void MyAdsManager::HandleAdDidDismiss() {
    // The skipped event needs a subscriber and no grant. After an earned reward only the complete
    // event runs.
    if (!onRewardedInterstitialSkippedEvent.empty() && !isRewardedInterstitialGranted)
        invoke("onRewardedInterstitialSkippedEventDelayed", 0.1f);
    isRewardedInterstitialGranted = false;
    isRewardedInterstitialShown = false;
}

void MyAdsManager::HandleAdFailedToPresent() {
    // The count is raised before the test, so values 1 to 3 each start a reload after 0.3 seconds
    // and the fourth failure starts none from this line.
    if (++rewardedInterstitialRequestCount <= 3) invoke("RequestAdmobRewardedInterstitial", 0.3f);
    // A failure to present ends like a dismissal: nothing was granted, so subscribers to the
    // skipped event are told.
    HandleAdDidDismiss();
    app().log().log("Rewarded interstitial ad has failed to present.");
}

// The complete list is emptied although nothing was earned, so that those waiting for the skipped
// ad's reward are not run by a later one.
void MyAdsManager::onRewardedInterstitialSkippedEventDelayed() {
    onRewardedInterstitialSkippedEvent.invoke();
    // The skipped list keeps its subscribers; the offer panel removes itself.
    onRewardedInterstitialCompleteEvent.clear();
    invoke("RequestAdmobRewardedInterstitial", 0.6f);
}

}  // namespace sy
