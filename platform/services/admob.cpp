/*
 * Simulates an ad SDK on top of AdNetworks, which supplies the settings, the chance draws, the
 * event record, delayed posts and full-screen presentation. The full-screen formats are thin
 * wrappers: they hand lambdas to start_load and start_show, which keep the state flags and report
 * back through those lambdas, and these fire the AdEvent notifications or a load callback. Banners
 * keep their own flags, build a strip object on a successful load and report its rectangle to
 * CoveredAreas. Posted answers lock a weak pointer before touching the ad or banner, so both must
 * be owned by a shared_ptr for an answer to arrive.
 */
#include "platform/services/admob.hpp"

#include "platform/device/device.hpp"
#include "platform/scene/app.hpp"
#include "platform/services/ad_networks.hpp"
#include "platform/services/ad_view.hpp"
#include "platform/ui/covered_areas.hpp"

namespace sy::admob {

namespace {
AdNetworks& networks() { return App::current().system<AdNetworks>(); }
}  // namespace

// ---- initialisation ---------------------------------------------------------------------------------

void MobileAds::Initialize(std::function<void(InitializationStatus)> done) {
    AdNetworks& n = networks();
    n.record("Admob initialise");
    // Returning before admob_initialising is set leaves the way open for a later call, made with a
    // connection, to start the SDK.
    if (!n.online()) return;  // the SDK waits for a connection that never comes in this run
    // A call made while a start is under way is only recorded. Once the SDK is ready this test
    // lets calls through again, so a late caller still gets its answer after the usual latency.
    if (n.admob_initialising && !n.admob_ready) return;
    n.admob_initialising = true;
    n.post(n.network("Admob").init_latency, [done = std::move(done)] {
        AdNetworks& nets = networks();
        nets.admob_ready = true;
        nets.record("Admob initialised");
        if (done) done(InitializationStatus{});
    });
}

bool MobileAds::IsInitialized() { return networks().admob_ready; }

// ---- full-screen formats ----------------------------------------------------------------------------

FullScreenAd::FullScreenAd(std::string network_format, std::string label, std::string unit_id)
    : format_(std::move(network_format)), label_(std::move(label)), unit_(std::move(unit_id)) {}

AdNetworks& FullScreenAd::nets() const { return networks(); }

// The first call alone has an effect. Setting destroyed_ is what silences answers still waiting in
// the queue, since they test it when they run; the overrides call this before they drop their
// subscribers.
void FullScreenAd::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    loaded_ = false;
    nets().record("Admob " + format_ + " destroy " + unit_);
}

// Decides the result at once but delivers it after the format's latency. A request on a destroyed
// ad, or during a running load, is recorded and then ignored: its done is not called.
void FullScreenAd::start_load(std::function<void(std::optional<AdError>)> done) {
    AdNetworks& n = nets();
    n.record("Admob " + format_ + " load " + unit_);
    if (destroyed_ || loading_) return;
    loading_ = true;
    // A new load gives up the ad already held, so IsLoaded() is false until the answer arrives,
    // and stays false if that answer is an error.
    loaded_ = false;
    const AdFormatSettings& f = n.format("Admob", format_);
    // Decided now, so the result does not depend on when other ads draw.
    std::optional<AdError> error;
    if (!n.admob_ready) error = AdError{"NOT_INITIALIZED", "Mobile Ads SDK is not initialized"};
    else if (!n.online()) error = AdError{"NETWORK_ERROR", "Network error"};
    // chance() stands first so that it is called for each accepted load, even when an error is
    // already known. With the operands swapped, a load before initialisation would skip its draw.
    // An earlier error keeps precedence over a missing fill.
    if (!n.chance(f.fill) && !error) error = AdError{f.failure_code, "No ad to show (" + f.failure_code + ")"};
    std::weak_ptr<FullScreenAd> weak = weak_from_this();
    n.post(f.latency, [weak, error, done = std::move(done)] {
        auto self = weak.lock();
        if (!self || self->destroyed_) return;
        // The flags are settled before done runs, so a subscriber can test IsLoaded() or start the
        // next load from inside the notification.
        self->loading_ = false;
        self->loaded_ = !error;
        self->nets().record("Admob " + self->format_ + (error ? " failed " + error->code : " loaded") + " " + self->unit_);
        if (done) done(error);
    });
}

// Checks run from cheapest to most final: destroyed, not loaded, another ad on screen, then the
// show-failure draw. The first three leave the ad's state as it was; from the draw on, the load is
// spent.
void FullScreenAd::start_show(bool rewarded, std::function<void()> presented, std::function<void()> watched,
                              std::function<void(bool)> closed, std::function<void(AdError)> failed,
                              const std::string& placement) {
    AdNetworks& n = nets();
    std::weak_ptr<FullScreenAd> weak = weak_from_this();
    // Records the failure now but posts the callback with no delay, so that failed does not run
    // inside the caller's Show. The posted lambda copies what it needs and does not use n, which
    // is captured by reference for this call only.
    auto fail = [&n, weak, failed](AdError e) {
        n.record("Admob show failed " + e.code);
        n.post(0.0, [weak, failed, e] {
            auto self = weak.lock();
            if (self && !self->destroyed_ && failed) failed(e);
        });
    };
    if (destroyed_) return;
    if (!loaded_) {
        fail({"NOT_READY", "The ad is not ready to be shown"});
        return;
    }
    const AdFormatSettings& f = n.format("Admob", format_);
    // Tested before loaded_ is cleared, so an ad refused because another one is showing stays
    // loaded and can be shown later.
    if (n.presenting()) {
        fail({"ALREADY_SHOWING", "Another ad is being shown"});
        return;
    }
    // An ad is shown at most once; its load is used up either way.
    loaded_ = false;
    // After a failure drawn here IsLoaded() is false, and a second Show without a new load ends in
    // NOT_READY.
    if (n.chance(f.show_failure)) {
        fail({f.show_failure_code, "The ad failed to present"});
        return;
    }
    showing_ = true;
    AdPresentation p;
    p.network = "Admob";
    p.format = label_;
    p.placement = placement.empty() ? unit_ : placement;
    p.duration = f.duration;
    p.rewarded = rewarded;
    p.on_presented = [weak, presented] {
        auto self = weak.lock();
        if (self && !self->destroyed_ && presented) presented();
    };
    p.on_watched = [weak, watched] {
        auto self = weak.lock();
        if (self && !self->destroyed_ && watched) watched();
    };
    // showing_ is cleared before destroyed_ is tested, so an ad destroyed while on screen still
    // stops counting as showing. Its closed callback is then skipped.
    p.on_closed = [weak, closed](bool w) {
        auto self = weak.lock();
        if (!self) return;
        self->showing_ = false;
        if (!self->destroyed_ && closed) closed(w);
    };
    n.present(std::move(p));
}

InterstitialAd::InterstitialAd(std::string unit_id) : FullScreenAd("interstitial", "Interstitial", std::move(unit_id)) {}

// Capturing this is enough here: start_load holds a locked shared_ptr to the ad while it calls the
// lambda, and drops the answer if the ad is gone.
void InterstitialAd::LoadAd(const AdRequest&) {
    start_load([this](std::optional<AdError> e) {
        if (e) OnAdFailedToLoad.fire(*e);
        else OnAdLoaded.fire();
    });
}

void InterstitialAd::Show(const std::string& placement) {
    // The interstitial has no show-failure notification; a failed show is silent.
    start_show(false, [this] { OnAdOpening.fire(); }, nullptr, [this](bool) { OnAdClosed.fire(); }, nullptr, placement);
}

// The base call comes first so that the ad is already marked destroyed when its lists are emptied.
// A subscriber may call this during a notification, because fire() walks a copy of the list.
void InterstitialAd::Destroy() {
    FullScreenAd::Destroy();
    OnAdLoaded.clear();
    OnAdFailedToLoad.clear();
    OnAdOpening.clear();
    OnAdClosed.clear();
}

RewardedAd::RewardedAd(std::string unit_id) : FullScreenAd("rewarded", "Rewarded", std::move(unit_id)) {}

void RewardedAd::LoadAd(const AdRequest&) {
    start_load([this](std::optional<AdError> e) {
        if (e) OnAdFailedToLoad.fire(*e);
        else OnAdLoaded.fire();
    });
}

// The reward hangs on the watched callback and not on closing: OnAdClosed fires whatever the flag
// passed to it says, so it must not be used to decide a payout.
void RewardedAd::Show(const std::string& placement) {
    start_show(true, [this] { OnAdOpening.fire(); }, [this] { OnUserEarnedReward.fire(Reward{}); },
               [this](bool) { OnAdClosed.fire(); }, [this](AdError e) { OnAdFailedToShow.fire(e); }, placement);
}

void RewardedAd::Destroy() {
    FullScreenAd::Destroy();
    OnAdLoaded.clear();
    OnAdFailedToLoad.clear();
    OnAdOpening.clear();
    OnUserEarnedReward.clear();
    OnAdClosed.clear();
    OnAdFailedToShow.clear();
}

RewardedInterstitialAd::RewardedInterstitialAd(std::string unit_id)
    : FullScreenAd("rewarded_interstitial", "Rewarded Interstitial", std::move(unit_id)) {}

void RewardedInterstitialAd::Load(const std::string& unit_id, const AdRequest&, LoadCallback done) {
    auto ad = std::make_shared<RewardedInterstitialAd>(unit_id);
    // The lambda owns the ad while the load is pending. start_load keeps only a weak pointer, so
    // without this capture the ad would die when Load returns and done would not be called.
    ad->start_load([ad, done](std::optional<AdError> e) {
        // The load completion hands the ad over; on an error there is no ad.
        if (!done) return;
        if (e) done(nullptr, e);
        else done(ad, std::nullopt);
    });
}

void RewardedInterstitialAd::Show(std::function<void(Reward)> on_reward, const std::string& placement) {
    start_show(true, [this] { OnAdDidPresentFullScreenContent.fire(); OnPaidEvent.fire(0.01); },
               [on_reward] { if (on_reward) on_reward(Reward{}); },
               [this](bool) { OnAdDidDismissFullScreenContent.fire(); },
               [this](AdError e) { OnAdFailedToPresentFullScreenContent.fire(e); }, placement);
}

void RewardedInterstitialAd::Destroy() {
    FullScreenAd::Destroy();
    OnAdFailedToPresentFullScreenContent.clear();
    OnAdDidPresentFullScreenContent.clear();
    OnAdDidDismissFullScreenContent.clear();
    OnPaidEvent.clear();
}

AppOpenAd::AppOpenAd(std::string unit_id) : FullScreenAd("app_open", "App Open", std::move(unit_id)) {}

// Works like the rewarded interstitial's Load, with the pending lambda owning the ad. The
// orientation and the request have no influence on the result.
void AppOpenAd::Load(const std::string& unit_id, ScreenOrientation, const AdRequest&, LoadCallback done) {
    auto ad = std::make_shared<AppOpenAd>(unit_id);
    ad->start_load([ad, done](std::optional<AdError> e) {
        if (!done) return;
        if (e) done(nullptr, e);
        else done(ad, std::nullopt);
    });
}

void AppOpenAd::Show(const std::string& placement) {
    start_show(false, [this] {
                   OnAdDidPresentFullScreenContent.fire();
                   OnAdDidRecordImpression.fire();
                   OnPaidEvent.fire(0.01);
               },
               nullptr, [this](bool) { OnAdDidDismissFullScreenContent.fire(); },
               [this](AdError e) { OnAdFailedToPresentFullScreenContent.fire(e); }, placement);
}

void AppOpenAd::Destroy() {
    FullScreenAd::Destroy();
    OnAdDidDismissFullScreenContent.clear();
    OnAdFailedToPresentFullScreenContent.clear();
    OnAdDidPresentFullScreenContent.clear();
    OnAdDidRecordImpression.clear();
    OnPaidEvent.clear();
}

// ---- banners ----------------------------------------------------------------------------------------

BannerView::BannerView(std::string unit_id, AdSize size, AdPosition position)
    : unit_(std::move(unit_id)), size_(size), position_(position) {}

// Uses current_or_null because a banner can outlive the App, in which case there is no strip left
// to destroy through it.
BannerView::~BannerView() {
    unpublish();
    if (App* app = App::current_or_null())
        if (GameObject* s = strip_.get()) app->destroy(s);
}

// Fractions of the screen from its bottom-left corner, so y is 1 at the top edge. screen_rect
// multiplies them by the free space, and CoveredAreas receives them with the rectangle.
glm::vec2 BannerView::anchor() const {
    switch (position_) {
    case AdPosition::Top: return {0.5f, 1.0f};
    case AdPosition::Bottom: return {0.5f, 0.0f};
    case AdPosition::TopLeft: return {0.0f, 1.0f};
    case AdPosition::TopRight: return {1.0f, 1.0f};
    case AdPosition::BottomLeft: return {0.0f, 0.0f};
    case AdPosition::BottomRight: return {1.0f, 0.0f};
    case AdPosition::Center: break;
    }
    return {0.5f, 0.5f};
}

std::optional<UiRect> BannerView::screen_rect() const {
    if (!visible()) return std::nullopt;
    App& app = App::current();
    const float sw = static_cast<float>(app.device().screen_width()), sh = static_cast<float>(app.device().screen_height());
    const float w = GetWidthInPixels(), h = GetHeightInPixels();
    const glm::vec2 a = anchor();
    // The anchor shares out the space the banner leaves free. On a 1080x1920 screen at density 3,
    // a 320x50 banner is 960x150 pixels: at Bottom it lies at x = 0.5 * 120 = 60, y = 0, and at
    // Top at y = 1770.
    return UiRect{a.x * (sw - w), a.y * (sh - h), w, h};
}

// Publishes the banner's rectangle while it lives, and keeps its strip the right size in pixels when the
// screen changes (the density follows the screen's short side).
void BannerView::publish() {
    // A non-zero id means already published, which keeps a rebuilt strip from registering the
    // banner twice.
    if (cover_source_) return;
    CoveredAreas& covered = App::current().system<CoveredAreas>();
    std::weak_ptr<BannerView> weak = weak_from_this();
    const std::string name = "banner " + std::to_string(size_.width) + "x" + std::to_string(size_.height);
    // The source is asked for the current state on each call, so hiding the banner withdraws its
    // area without unregistering. The weak pointer keeps the registration from prolonging the
    // banner's life.
    cover_source_ = covered.add_source([weak, name](glm::vec2) -> std::optional<CoveredAreas::Area> {
        auto self = weak.lock();
        if (!self) return std::nullopt;
        auto r = self->screen_rect();
        if (!r) return std::nullopt;
        return CoveredAreas::Area{name, *r, self->anchor()};
    });
    cover_listener_ = covered.add_listener([weak] {
        auto self = weak.lock();
        if (!self) return;
        if (GameObject* s = self->strip_.get())
            ad_view::fit_strip(*s, self->GetWidthInPixels(), self->GetHeightInPixels());
    });
}

void BannerView::unpublish() {
    App* app = App::current_or_null();
    CoveredAreas* covered = app ? app->find_system<CoveredAreas>() : nullptr;
    if (covered) {
        covered->remove_source(cover_source_);
        covered->remove_listener(cover_listener_);
    }
    // Zero ids mark the banner as unpublished, the state that publish() tests for.
    cover_source_ = cover_listener_ = 0;
}

void BannerView::make_strip() {
    App& app = App::current();
    if (strip_.get()) return;
    GameObject* go = app.create_object("AdBanner");
    // Keeps the strip when a scene is replaced, since the banner's life is not tied to a scene.
    app.dont_destroy_on_load(go);
    const bool top = position_ == AdPosition::Top || position_ == AdPosition::TopLeft || position_ == AdPosition::TopRight;
    const int horizontal = (position_ == AdPosition::TopLeft || position_ == AdPosition::BottomLeft)     ? -1
                           : (position_ == AdPosition::TopRight || position_ == AdPosition::BottomRight) ? 1
                                                                                                          : 0;
    ad_view::banner_strip(*go, GetWidthInPixels(), GetHeightInPixels(), top, horizontal,
                          "Admob " + std::to_string(size_.width) + "x" + std::to_string(size_.height));
    strip_ = Handle<GameObject>(go);
    publish();
}

void BannerView::LoadAd(const AdRequest&) {
    AdNetworks& n = networks();
    n.record("Admob banner load " + unit_);
    if (destroyed_ || loading_) return;
    loading_ = true;
    // Every size other than 320x50 takes the "adaptive" settings, so a 300x250 rectangle does too.
    const bool adaptive = !(size_.width == 320 && size_.height == 50);
    const AdFormatSettings& f = n.format("Admob", adaptive ? "adaptive" : "banner");
    std::optional<AdError> error;
    if (!n.admob_ready) error = AdError{"NOT_INITIALIZED", "Mobile Ads SDK is not initialized"};
    else if (!n.online()) error = AdError{"NETWORK_ERROR", "Network error"};
    if (!n.chance(f.fill) && !error) error = AdError{f.failure_code, "No ad to show (" + f.failure_code + ")"};
    std::weak_ptr<BannerView> weak = weak_from_this();
    n.post(f.latency, [weak, error] {
        auto self = weak.lock();
        if (!self || self->destroyed_) return;
        self->loading_ = false;
        AdNetworks& nets = networks();
        // Unlike a full-screen load, a banner load does not clear loaded_ at its start, so a
        // failed refresh leaves an earlier strip on screen.
        if (error) {
            nets.record("Admob banner failed " + error->code + " " + self->unit_);
            self->OnAdFailedToLoad.fire(*error);
            return;
        }
        self->loaded_ = true;
        nets.record("Admob banner loaded " + self->unit_);
        self->make_strip();
        // Applies a Hide() or Show() made before the strip existed. OnAdLoaded fires after this,
        // so its subscribers can already read visible() and screen_rect().
        if (GameObject* s = self->strip_.get()) s->set_active(!self->hidden_);
        self->OnAdLoaded.fire(self->unit_);
    });
}

void BannerView::Show() {
    if (destroyed_) return;
    hidden_ = false;
    if (GameObject* s = strip_.get()) s->set_active(true);
}

void BannerView::Hide() {
    if (destroyed_) return;
    hidden_ = true;
    if (GameObject* s = strip_.get()) s->set_active(false);
}

// Works through the current App, which must still exist, whereas the destructor tolerates its
// absence.
void BannerView::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    networks().record("Admob banner destroy " + unit_);
    unpublish();
    if (GameObject* s = strip_.get()) App::current().destroy(s);
    strip_.reset();
    OnAdLoaded.clear();
    OnAdFailedToLoad.clear();
    OnAdOpening.clear();
    OnAdClosed.clear();
}

// The density is read on each call, so the result follows a screen change: 50 units are 100 pixels
// at density 2 and 150 at density 3.
float BannerView::GetHeightInPixels() const { return static_cast<float>(size_.height) * networks().density(); }
float BannerView::GetWidthInPixels() const { return static_cast<float>(size_.width) * networks().density(); }

// Needs a finished load and a live, active strip. A strip with its destruction pending no longer
// counts, so its area is not reported as covered.
bool BannerView::visible() const {
    const GameObject* s = strip_.get();
    return !destroyed_ && loaded_ && s && s->active_self() && !s->destroy_pending();
}

GameObject* BannerView::strip() const { return strip_.get(); }

}  // namespace sy::admob
