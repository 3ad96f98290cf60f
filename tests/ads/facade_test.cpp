// The placement facade's refusals (offline, switched off remotely, ad-free, no manager) and its banner flag.
#include <chrono>
#include <thread>

#include "ads/ads_remote_config_manager.hpp"
#include "platform/services/remote_config_service.hpp"
#include "tests/ads/ads_fixture.hpp"

namespace sy::test {
namespace {

// Drives the static ad calls against simulated networks and checks which of them lead to an
// overlay, a banner or a load. A test normally builds its switches with remote_switches and hands
// them to start, which loads the scene and steps until the fetch and the first ad loads have had
// time to finish; requests made earlier could fail for lack of an ad. interstitial_shown then
// turns one request into a yes or no and clears the screen for the next. App-open ads get no fill
// here, so none covers the screen unless a test replaces the sandbox.
const nlohmann::json kQuickInFacade = {{"latency", 0.3}, {"init_latency", 0.2}, {"duration", 1.0}, {"Admob", {{"app_open", {{"fill", 0.0}}}}}};

// Starts from switches that allow ads and lays `changes` over them. A null value removes its key
// instead of storing null: {"OnPause", false} keeps the key and flips it, while
// {"IsAdmobPriority", nullptr} gives a document without that key.
nlohmann::json remote_switches(const nlohmann::json& changes) {
    nlohmann::json j = {{"BannerShow", true},       {"HideAllAds", false}, {"MainMenu", true},   {"LevelSelection", true},
                        {"PlayerSelection", true},  {"OnPause", true},     {"OnComplete", true}, {"OnFailed", true},
                        {"AdaptiveBanner", true},   {"ShowRewardedInterstitial", true},         {"AppOpenAd", true},
                        {"IsAdmobPriority", true},  {"InterstitialGapSeconds", 0}};
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (it.value().is_null()) j.erase(it.key());
        else j[it.key()] = it.value();
    }
    return j;
}

class FacadeTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        sandbox(kQuickInFacade);
    }
    // The manager and the remote switches fetched from `remote`.
    // The same switches are stored from an earlier run, so they hold from the stored read on whenever the
    // fetch (read on a worker thread) comes back.
    void start(const nlohmann::json& remote, bool stored = true) {
        // Has to be on disk before the scene loads, since the worker thread reads it at a moment
        // the test does not control.
        write_text(data_.file("remote_config.json"), remote.dump());
        // With `stored` false the outcome rests on the fetched file alone. A test of a missing key
        // needs that, because the loop below would write 0 for the missing key by itself and the
        // check would prove nothing.
        if (stored) {
            // Remote key first, preference key second. They differ in two rows:
            // ShowRewardedInterstitial is kept as rewardedInterstitial, and IsAdmobPriority as
            // AdPriority. InterstitialGapSeconds is absent because every_placement has already set
            // its preference to 0.
            static const std::pair<const char*, const char*> keys[] = {
                {"BannerShow", "BannerShow"}, {"HideAllAds", "HideAllAds"}, {"MainMenu", "MainMenu"},
                {"LevelSelection", "LevelSelection"}, {"PlayerSelection", "PlayerSelection"}, {"OnPause", "OnPause"},
                {"OnComplete", "OnComplete"}, {"OnFailed", "OnFailed"}, {"AdaptiveBanner", "AdaptiveBanner"},
                {"ShowRewardedInterstitial", "rewardedInterstitial"}, {"AppOpenAd", "AppOpenAd"}, {"IsAdmobPriority", "AdPriority"}};
            for (const auto& [remote_key, pref_key] : keys)
                app().prefs().set_int(pref_key, remote.value(remote_key, false) ? 1 : 0);
        }
        load_manager({}, nlohmann::json::array({{{"name", "RemoteConfig"}, {"components", {{{"type", "AdsRemoteConfigManager"}}}}}}));
        step_seconds(1.1);
        wait_for_fetch();
        // Start-up and the first loads take about 9 s, so a request made after start finds the
        // networks ready.
        step_seconds(9);
        ASSERT_NE(AdsRemoteConfigManager::Instance(), nullptr);
    }
    // Each round sleeps 1 ms of real time for the worker thread and then steps a frame so the App
    // can take in the result. After 5000 rounds it gives up, so a fetch that never ends fails the
    // test instead of hanging it. The ASSERT leaves only this helper; start itself goes on.
    void wait_for_fetch() {
        auto& service = app().system<RemoteConfigService>();
        for (int i = 0; i < 5000 && service.fetches_completed() == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            step();
        }
        ASSERT_GT(service.fetches_completed(), 0);
    }
    // Any overlay counts as shown, so the screen must be clear before the call. An ad that appears
    // is watched and closed, and the 2 s afterwards leave time for its replacement to load
    // (latency 0.3 s).
    bool interstitial_shown(PlaceholderName p) {
        Vela_AdsManager::ShowInterstitial(p);
        const bool shown = wait_overlay(1);
        if (shown) watch_and_close();
        step_seconds(2);
        return shown;
    }
};

TEST_F(FacadeTest, HideAllAdsStopsEverythingButRewardedVideos) {
    start(remote_switches({{"HideAllAds", true}}));
    EXPECT_FALSE(interstitial_shown(PlaceholderName::OnPause));
    Vela_AdsManager::ShowBanner();
    Vela_AdsManager::showAdaptiveBanner();
    // Several times the 0.3 s latency, so a null view below is not a banner still waiting for its
    // network.
    step_seconds(2);
    EXPECT_EQ(mgr().admobBannerView, nullptr);
    EXPECT_EQ(mgr().adaptiveBannerView, nullptr);
    EXPECT_EQ(nets().count("Admob app_open load "), 0) << "no app-open ad either";
    // Asked for last because its overlay stays open, and interstitial_shown would take it for an
    // interstitial.
    Vela_AdsManager::ShowRewardedVideo();
    EXPECT_TRUE(wait_overlay(1));
}

TEST_F(FacadeTest, PlacementSwitchesAndTheAlwaysAllowedPlacements) {
    start(remote_switches({{"OnPause", false}, {"OnFailed", false}}));
    EXPECT_FALSE(interstitial_shown(PlaceholderName::OnPause));
    EXPECT_FALSE(interstitial_shown(PlaceholderName::OnFailed));
    // OnlyBanner has no key in remote_switches, so no switch can turn it off. It also shows that
    // the two refusals before it did not come from a lack of ads.
    EXPECT_TRUE(interstitial_shown(PlaceholderName::OnlyBanner));
}

TEST_F(FacadeTest, BannerSwitchedOffOnlyClearsTheBlackStrip) {
    start(remote_switches({{"BannerShow", false}}));
    Vela_AdsManager::ShowBanner();
    // Goes to the manager directly, past the facade, so the switch has to hold there too.
    mgr().ShowAdmobBanner();
    step_seconds(2);
    EXPECT_EQ(mgr().admobBannerView, nullptr);
    EXPECT_FALSE(black_screen_on());
    // An orientation change does not bring one up either.
    mgr().start_UnloadingAds();
    step_seconds(3);
    EXPECT_EQ(mgr().admobBannerView, nullptr);
    EXPECT_FALSE(black_screen_on());
}

TEST_F(FacadeTest, MissingPriorityKeyPutsVideoNetFirst) {
    start(remote_switches({{"IsAdmobPriority", nullptr}}), false);
    EXPECT_EQ(mgr().adPriority, AdPriority::VideoNet);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(app().prefs().get_int("AdPriority", -1), 0);
    EXPECT_TRUE(interstitial_shown(PlaceholderName::OnPause));
    EXPECT_GE(nets().count("VideoNet show Interstitial"), 1);
}

TEST_F(FacadeTest, AppOpenSwitchedOffLoadsNothing) {
    // Gives app-open ads their fill back, so the missing load and overlay come from the switch and
    // not from the fixture's zero fill.
    sandbox({{"latency", 0.3}, {"init_latency", 0.2}, {"duration", 1.0}});
    start(remote_switches({{"AppOpenAd", false}}));
    EXPECT_EQ(nets().count("Admob app_open load "), 0);
    EXPECT_EQ(overlay(), nullptr);
}

TEST_F(FacadeTest, OfflineRequestsDoNothing) {
    start(remote_switches({}));
    // Going offline only after start means ads are already loaded, so the refusals happen at the
    // request. The log is cleared afterwards so that it holds nothing but what the requests write.
    app().device().set_offline(true);
    log().clear();
    Vela_AdsManager::ShowInterstitial(PlaceholderName::OnPause);
    Vela_AdsManager::ShowRewardedVideo();
    Vela_AdsManager::ShowBanner();
    Vela_AdsManager::showAdaptiveBanner();
    step_seconds(2);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(mgr().admobBannerView, nullptr);
    EXPECT_TRUE(log().lines().empty());
    EXPECT_FALSE(mgr().IsRewardedVideoesAvailable());
}

TEST_F(FacadeTest, CompleteAndFailedScreensKeepTheBannerAwayAfterTheirInterstitial) {
    start(remote_switches({}));
    Vela_AdsManager::ShowInterstitial(PlaceholderName::OnComplete);
    EXPECT_FALSE(mgr().isShowBannerAfterCallBack);
    // No frame is stepped between these calls, so the flag has to change inside ShowInterstitial
    // itself. The OnPause request sets it back to true; without it the OnFailed check would pass
    // on the value left by OnComplete.
    Vela_AdsManager::ShowInterstitial(PlaceholderName::OnPause);
    EXPECT_TRUE(mgr().isShowBannerAfterCallBack);
    Vela_AdsManager::ShowInterstitial(PlaceholderName::OnFailed);
    EXPECT_FALSE(mgr().isShowBannerAfterCallBack);
}

TEST_F(FacadeTest, WithoutAManagerOneDebugLineEach) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "Empty"}]})"));
    Vela_AdsManager::ShowInterstitial(PlaceholderName::OnPause);
    Vela_AdsManager::ShowRewardedVideo();
    Vela_AdsManager::ShowBanner();
    Vela_AdsManager::HideBanner();
    EXPECT_EQ(log().count("Direct Ads Instance Not Found !"), 1);
    // The leading space is part of the search text, so a line that starts with "Ads" is not
    // counted here.
    EXPECT_EQ(log().count(" Ads Instance Not Found !"), 3) << "the direct line contains it too";
    EXPECT_TRUE(log_has("Ads Instance Not Found !"));
    EXPECT_EQ(log().count_level(LogLevel::Error), 0);
}

}  // namespace
}  // namespace sy::test
