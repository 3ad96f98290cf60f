/*
 * Drives one ads config manager through offline starts, completed fetches and destruction, and
 * checks its flags, the stored prefs and the answers it gives per placement. Two clocks matter:
 * step_seconds gets past the manager's start-up wait, while step_until_real also lets wall time
 * pass so the service can answer. Offline tests set offline_ before restart_app and load the
 * manager after it.
 */
#include <gtest/gtest.h>

#include <thread>

#include "ads/ads_remote_config_manager.hpp"
#include "tests/ads/real_time.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

class RemoteConfigTest : public test::AppTest {
protected:
    AdsRemoteConfigManager* start_manager() {
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(load_scene_json(R"({"objects": [{"name": "Remote", "components": [
            {"type": "AdsRemoteConfigManager", "ModeSelection": true, "Gameplay": false}]}]})"));
        return AdsRemoteConfigManager::Instance();
    }
    RemoteConfigService& service() { return app().system<RemoteConfigService>(); }
};

TEST_F(RemoteConfigTest, OfflineStartUsesTheStoredDefaults) {
    offline_ = true;
    restart_app();
    auto* m = start_manager();
    ASSERT_NE(m, nullptr);
    // Past the 1 s start-up wait, so the fetch has been requested.
    step_seconds(1.25);
    EXPECT_TRUE(m->BannerShow);
    EXPECT_TRUE(m->MainMenu);
    EXPECT_TRUE(m->OnComplete);
    EXPECT_TRUE(m->adaptiveBanner);
    EXPECT_TRUE(m->appOpenAd);
    EXPECT_TRUE(m->IsAdmobrPriority);
    EXPECT_FALSE(m->HideAllAds);
    EXPECT_FALSE(m->RewardedInterstitial);
    // The predicate never holds, so this spends the full 0.3 s giving a late answer the chance to
    // show up before completions are checked.
    test::step_until_real(app(), [] { return false; }, 0.3);
    EXPECT_EQ(service().fetches_requested(), 1);
    EXPECT_EQ(service().fetches_completed(), 0);
}

TEST_F(RemoteConfigTest, FetchWithoutTheKeysSwitchesEverythingOffAndStoresIt) {
    test::write_text(data_.file("remote_config.json"), "{}");
    auto* m = start_manager();
    ASSERT_TRUE(test::step_until_real(app(), [this] { return service().fetches_completed() == 1; }));
    step_seconds(0.3);  // past the read-back of the stored values
    EXPECT_FALSE(m->BannerShow);
    EXPECT_FALSE(m->OnComplete);
    EXPECT_FALSE(m->IsAdmobrPriority);
    EXPECT_FALSE(m->SetAdPriority(PlaceholderName::IsAdmob));
    // The -1 fallback tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(app().prefs().get_int("AdPriority", -1), 0);
    EXPECT_EQ(app().prefs().get_int("BannerShow", -1), 0);
    EXPECT_EQ(app().prefs().get_int("LoadingScreen1", -1), 0);

    offline_ = true;
    restart_app();
    EXPECT_EQ(app().prefs().get_int("AdPriority", -1), 0);
    m = start_manager();
    step_seconds(1.25);
    // An offline start on untouched prefs gives true here, so false proves that the stored result
    // of the fetch was used.
    EXPECT_FALSE(m->BannerShow);
    EXPECT_FALSE(m->IsAdmobrPriority);
}

TEST_F(RemoteConfigTest, FetchBringsTheShippedValuesOnTheMainThread) {
    auto* m = start_manager();
    const auto main_thread = std::this_thread::get_id();
    std::thread::id told_on;
    // Subscribed before any frame runs, so the answer cannot be missed. If the callback never ran,
    // told_on would keep the id of no thread and the comparison would fail.
    service().subscribe_fetch_completed([&told_on](const ConfigResponse&) { told_on = std::this_thread::get_id(); });
    ASSERT_TRUE(test::step_until_real(app(), [this] { return service().fetches_completed() == 1; }));
    EXPECT_EQ(told_on, main_thread);
    EXPECT_GE(app().time().unscaled_time, 1.5 - 1e-6);  // 1 s start-up wait, then about half a second
    EXPECT_TRUE(m->RewardedInterstitial);
    EXPECT_EQ(m->unlockAllGameCount, 5);
    EXPECT_EQ(m->unlockAllGameVideoCount(), 5);
    EXPECT_EQ(app().prefs().get_int("rewardedInterstitial"), 1);
}

TEST_F(RemoteConfigTest, PlacementTable) {
    offline_ = true;
    restart_app();
    auto* m = start_manager();
    step_seconds(1.25);
    m->OnPause = false;
    EXPECT_FALSE(m->CanShowInterstitialAd(PlaceholderName::OnPause));
    EXPECT_TRUE(m->CanShowInterstitialAd(PlaceholderName::PlayerSelection));
    EXPECT_TRUE(m->CanShowInterstitialAd(PlaceholderName::ModeSelection));  // set in the scene
    EXPECT_FALSE(m->CanShowInterstitialAd(PlaceholderName::Gameplay));
    EXPECT_FALSE(m->CanShowInterstitialAd(PlaceholderName::LoadingScreen2));
    m->HideAllAds = true;
    m->adaptiveBanner = false;
    m->appOpenAd = false;
    // These ids stay allowed although HideAllAds is on and two of the flags are off.
    for (auto id : {PlaceholderName::OnlyBanner, PlaceholderName::AppOpenAd, PlaceholderName::IsAdmob,
                    static_cast<PlaceholderName>(20), static_cast<PlaceholderName>(99)})
        EXPECT_TRUE(m->CanShowInterstitialAd(id));
    EXPECT_FALSE(m->isShowAdaptive(PlaceholderName::adaptiveBanner));
    // Any flag but its own is ignored: OnPause was set to false above, yet this is true.
    EXPECT_TRUE(m->isShowAdaptive(PlaceholderName::OnPause));
    EXPECT_FALSE(m->isShowAppOpen(PlaceholderName::AppOpenAd));
    EXPECT_TRUE(m->isShowAppOpen(PlaceholderName::MainMenu));
}

TEST_F(RemoteConfigTest, DestroyedManagerIsNoLongerTold) {
    auto* m = start_manager();
    step_seconds(1.05);  // fetch requested
    app().destroy(&m->game_object());
    step();
    EXPECT_EQ(AdsRemoteConfigManager::Instance(), nullptr);
    ASSERT_TRUE(test::step_until_real(app(), [this] { return service().fetches_completed() == 1; }));
    // A completed fetch stores BannerShow while a manager is listening, so the missing key shows
    // that nobody handled this one.
    EXPECT_FALSE(app().prefs().has_key("BannerShow"));
}

}  // namespace
}  // namespace sy
