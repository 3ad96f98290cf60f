#pragma once
// Stand-in for the Admob mobile ads SDK: initialise, then interstitial, rewarded, rewarded interstitial,
// app-open and banner ads made from a unit id. Loads answer after the configured latency with the configured
// fill (see AdNetworks); every notification arrives on the main thread, never inside the call that caused it.
// A destroyed ad sends nothing more.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/handle.hpp"
#include "platform/ui/rect_transform.hpp"

namespace sy {

class AdNetworks;
class GameObject;

namespace admob {

// Subscribers of one notification.
template <class... A>
class AdEvent {
public:
    void add(std::function<void(A...)> fn) { fns_.push_back(std::move(fn)); }
    void clear() { fns_.clear(); }
    size_t size() const { return fns_.size(); }
    void fire(A... args) const {
        const auto copy = fns_;
        for (const auto& f : copy) f(args...);
    }

private:
    std::vector<std::function<void(A...)>> fns_;
};

struct AdRequest {
    class Builder {
    public:
        AdRequest Build() const { return {}; }
    };
};

struct AdError {
    std::string code;
    std::string message;
};

struct Reward {
    std::string type = "coins";
    double amount = 1.0;
};

struct InitializationStatus {
    bool ready = true;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class ScreenOrientation { Portrait, LandscapeLeft, LandscapeRight };

struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Banner() { return {320, 50}; }
    static AdSize MediumRectangle() { return {300, 250}; }
};

class MobileAds {
public:
    // Starts the SDK; `done` runs on the main thread when it is ready. Without internet it never completes.
    static void Initialize(std::function<void(InitializationStatus)> done);
    static bool IsInitialized();
};

// Shared machinery of the full-screen formats.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    FullScreenAd(std::string network_format, std::string label, std::string unit_id);
    virtual ~FullScreenAd() = default;
    const std::string& unit_id() const { return unit_; }
    bool IsLoaded() const { return loaded_ && !destroyed_; }
    bool destroyed() const { return destroyed_; }
    bool showing() const { return showing_; }
    virtual void Destroy();

protected:
    // Loads; `done(error)` runs on the main thread with no error on fill.
    void start_load(std::function<void(std::optional<AdError>)> done);
    // Shows; the callbacks run on the main thread. Returns false (after scheduling `failed`) if it cannot.
    // `placement` names where the game shows it (for the log); empty: the unit id.
    void start_show(bool rewarded, std::function<void()> presented, std::function<void()> watched,
                    std::function<void(bool)> closed, std::function<void(AdError)> failed, const std::string& placement);
    AdNetworks& nets() const;
    std::string format_;  // key of ads.json ("interstitial", ...)
    std::string label_;   // shown on the overlay ("Interstitial", ...)
    std::string unit_;
    bool loading_ = false;
    bool loaded_ = false;
    bool showing_ = false;
    bool destroyed_ = false;
};

class InterstitialAd : public FullScreenAd {
public:
    explicit InterstitialAd(std::string unit_id);
    void LoadAd(const AdRequest& request);
    // `placement`, here and on the other formats: the game's name for where the ad shows, for the log.
    void Show(const std::string& placement = {});
    void Destroy() override;
    AdEvent<> OnAdLoaded;
    AdEvent<AdError> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;
};

class RewardedAd : public FullScreenAd {
public:
    explicit RewardedAd(std::string unit_id);
    void LoadAd(const AdRequest& request);
    void Show(const std::string& placement = {});
    void Destroy() override;
    AdEvent<> OnAdLoaded;
    AdEvent<AdError> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<Reward> OnUserEarnedReward;
    AdEvent<> OnAdClosed;
    AdEvent<AdError> OnAdFailedToShow;
};

class RewardedInterstitialAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedInterstitialAd>, std::optional<AdError>)>;
    static void Load(const std::string& unit_id, const AdRequest& request, LoadCallback done);
    explicit RewardedInterstitialAd(std::string unit_id);
    void Show(std::function<void(Reward)> on_reward, const std::string& placement = {});
    void Destroy() override;
    AdEvent<AdError> OnAdFailedToPresentFullScreenContent;
    AdEvent<> OnAdDidPresentFullScreenContent;
    AdEvent<> OnAdDidDismissFullScreenContent;
    AdEvent<double> OnPaidEvent;
};

class AppOpenAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)>;
    static void Load(const std::string& unit_id, ScreenOrientation orientation, const AdRequest& request, LoadCallback done);
    explicit AppOpenAd(std::string unit_id);
    void Show(const std::string& placement = {});
    void Destroy() override;
    AdEvent<> OnAdDidDismissFullScreenContent;
    AdEvent<AdError> OnAdFailedToPresentFullScreenContent;
    AdEvent<> OnAdDidPresentFullScreenContent;
    AdEvent<> OnAdDidRecordImpression;
    AdEvent<double> OnPaidEvent;
};

// A banner strip at an edge of the screen, drawn above the game. A loaded banner shows itself.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    BannerView(std::string unit_id, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;
    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    float GetHeightInPixels() const;
    float GetWidthInPixels() const;
    const std::string& unit_id() const { return unit_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool visible() const;
    bool loaded() const { return loaded_; }
    bool destroyed() const { return destroyed_; }
    GameObject* strip() const;
    // The screen rectangle the banner takes now (pixels, bottom-left origin), or none while it is not on
    // screen. Visible banners publish it to CoveredAreas as "banner WxH" with their edge or corner.
    std::optional<UiRect> screen_rect() const;
    glm::vec2 anchor() const;

    AdEvent<std::string> OnAdLoaded;  // the text names the unit
    AdEvent<AdError> OnAdFailedToLoad;
    AdEvent<> OnAdOpening;
    AdEvent<> OnAdClosed;

private:
    void make_strip();
    void publish();
    void unpublish();
    int cover_source_ = 0;
    int cover_listener_ = 0;
    std::string unit_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false;
    bool loading_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    Handle<GameObject> strip_;
};

}  // namespace admob
}  // namespace sy
