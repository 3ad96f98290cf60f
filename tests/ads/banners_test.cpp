// Standard and adaptive banners: show and hide, the black strip, re-show after each full-screen ad, bounded
// reloads and the orientation rebuild.
#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "platform/ui/covered_areas.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/ui_system.hpp"
#include "tests/ads/ads_fixture.hpp"

namespace sy::test {
namespace {

// Short latencies keep the waits below small. The app-open ad gets no fill because it would
// otherwise open by itself and put an overlay over the ad under test.
const nlohmann::json kQuick = {{"latency", 0.3}, {"init_latency", 0.2}, {"duration", 1.0}, {"Admob", {{"app_open", {{"fill", 0.0}}}}}};

class BannersTest : public AdsTest {
protected:
    // The base class goes first, as sandbox() writes into its data directory and remakes its App.
    // A test that calls sandbox() again replaces the whole file, so it has to repeat the settings
    // it still wants, such as the app-open fill of 0.
    void SetUp() override {
        AdsTest::SetUp();
        sandbox(kQuick);
    }
    // The 10 s leave ample time for the networks to start and the first ads to load, so a test can
    // show an ad as soon as this returns. A scene that fails to load is reported by load_manager
    // itself.
    void start(const nlohmann::json& fields = nlohmann::json::object()) {
        load_manager(fields);
        step_seconds(10);
    }
    // Showing only schedules a request, so the result can be checked only after some time; 1 s
    // covers the 0.3 s load.
    void show_banner() {
        Vela_AdsManager::ShowBanner();
        step_seconds(1);
    }
};

TEST_F(BannersTest, StandardBannerShowsAtTheTopWithTheBlackStripAndHides) {
    start();
    show_banner();
    ASSERT_TRUE(banner_visible());
    EXPECT_EQ(mgr().admobBannerView->position(), admob::AdPosition::Top);
    EXPECT_EQ(mgr().admobBannerView->size().width, 320);
    EXPECT_TRUE(black_screen_on());
    EXPECT_TRUE(log_has("Banner Loaded: "));
    // Showing again while visible only schedules a request that finds the view.
    const auto* view = mgr().admobBannerView.get();
    Vela_AdsManager::ShowBanner();
    step_seconds(1);
    // The same pointer and an unchanged load count prove that the second call reused the view
    // instead of building another.
    EXPECT_EQ(mgr().admobBannerView.get(), view);
    EXPECT_EQ(nets().count("Admob banner load "), 1);
    Vela_AdsManager::HideBanner();
    EXPECT_FALSE(banner_visible());
    EXPECT_FALSE(black_screen_on());
    EXPECT_FALSE(mgr().isBannerShowing);
    show_banner();
    EXPECT_TRUE(banner_visible());
    EXPECT_EQ(nets().count("Admob banner load "), 1) << "shown again without a reload";
}

TEST_F(BannersTest, BannerComesBackAfterInterstitialsExceptOnCompleteScreens) {
    struct Case {
        PlaceholderName placement;
        bool back;
    };
    // OnPause and OnlyBanner bring the banner back when the ad closes; the two end-of-level
    // placements, OnComplete and OnFailed, leave it hidden.
    for (const Case c : {Case{PlaceholderName::OnPause, true}, Case{PlaceholderName::OnComplete, false},
                         Case{PlaceholderName::OnFailed, false}, Case{PlaceholderName::OnlyBanner, true}}) {
        SCOPED_TRACE(static_cast<int>(c.placement));
        // A new App for each case, so that no view or flag is carried over. The sandbox file from
        // SetUp stays on disk and is read again.
        restart_app();
        start();
        show_banner();
        Vela_AdsManager::ShowInterstitial(c.placement);
        ASSERT_TRUE(wait_overlay(2));
        EXPECT_FALSE(banner_visible());
        watch_and_close();
        step_seconds(1);
        EXPECT_EQ(banner_visible(), c.back);
    }
}

TEST_F(BannersTest, SkippedVideoNetInterstitialBringsTheBannerBackLikeACompletedOne) {
    start();
    show_banner();
    // Dropping the loaded Admob ad leaves the manager only VideoNet to show; the title check below
    // confirms that it was used.
    mgr().admobInterstitial.reset();  // force VideoNet
    Vela_AdsManager::ShowInterstitial(PlaceholderName::OnPause);
    ASSERT_TRUE(wait_overlay(2));
    EXPECT_EQ(overlay()->title(), "VideoNet Interstitial");
    close_overlay();  // skipped
    step_seconds(1);
    EXPECT_TRUE(banner_visible());
}

TEST_F(BannersTest, RewardedInterstitialLeavesTheBannerHidden) {
    start();
    show_banner();
    ASSERT_TRUE(mgr().isRewardedInterstitialAdReady());
    mgr().ShowRewardedInterstitialAd();
    EXPECT_FALSE(banner_visible());
    watch_and_close();
    // Longer than the 1 s in which the banner returns after other ads, so a late return would be
    // noticed.
    step_seconds(2);
    EXPECT_FALSE(banner_visible());
}

TEST_F(BannersTest, SessionAdFreeAndRemoveAdsKeepTheBannerAwayButNotInterstitials) {
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which == 0 ? "SessionAd" : "RemoveAds");
        restart_app();
        start();
        // The banner was up before the player went ad-free; removing ads hides it.
        show_banner();
        ASSERT_TRUE(banner_visible());
        // Either flag alone must be enough to keep the banner away. HideBanner is called after the
        // flag is set, so hiding has to work for an ad-free player too.
        if (which == 0) GameManager::Instance().SessionAd = true;
        else SaveData::Instance().RemoveAds = true;
        Vela_AdsManager::HideBanner();
        ASSERT_FALSE(banner_visible());
        show_banner();
        EXPECT_FALSE(banner_visible());
        EXPECT_FALSE(black_screen_on());

        // The interstitial still runs, and the flag for the banner after it keeps its value...
        mgr().isShowBannerAfterCallBack = false;
        // OnPause would normally bring the banner back, so a flag that is still false shows that
        // the placement did not change it for an ad-free player.
        Vela_AdsManager::ShowInterstitial(PlaceholderName::OnPause);
        EXPECT_FALSE(mgr().isShowBannerAfterCallBack) << "kept when ad-free";
        // Set by hand so that the close has a reason to show the banner; if it stays away after
        // that, the ad-free check made at the close is what stopped it.
        mgr().isShowBannerAfterCallBack = true;
        ASSERT_TRUE(wait_overlay(2)) << "the interstitial still runs";
        watch_and_close();
        step_seconds(1);
        // ...but neither its close nor a rewarded video's brings the banner back for an ad-free player.
        EXPECT_FALSE(banner_visible());
        Vela_AdsManager::ShowRewardedVideo();
        watch_and_close();
        step_seconds(1);
        EXPECT_FALSE(banner_visible());
        EXPECT_FALSE(black_screen_on());

        // Nor does an orientation change bring up a new banner or its black strip.
        const int loads = nets().count("Admob banner load ");
        mgr().start_UnloadingAds();
        step_seconds(3);
        // The rebuild drops the old view, and for an ad-free player no new one takes its place.
        EXPECT_EQ(mgr().admobBannerView, nullptr);
        EXPECT_EQ(nets().count("Admob banner load "), loads);
        EXPECT_FALSE(black_screen_on());
        EXPECT_TRUE(mgr().IsAdmobInterstitialLoaded()) << "the interstitial is rebuilt all the same";
    }
}

TEST_F(BannersTest, OfflineHideLeavesTheBannerUp) {
    start();
    show_banner();
    // While offline, HideBanner does nothing; the same call hides the banner once the device is
    // back online.
    app().device().set_offline(true);
    Vela_AdsManager::HideBanner();
    EXPECT_TRUE(banner_visible());
    app().device().set_offline(false);
    Vela_AdsManager::HideBanner();
    EXPECT_FALSE(banner_visible());
}

TEST_F(BannersTest, StandardBannerReloadsAtMostThreeTimesPerRun) {
    // With a banner fill of 0 each banner load fails, which drives the reload path.
    sandbox({{"latency", 0.3}, {"init_latency", 0.2}, {"Admob", {{"banner", {{"fill", 0.0}}}, {"app_open", {{"fill", 0.0}}}}}});
    start();
    show_banner();
    step_seconds(10);
    // The first request and three reloads make four loads. At 0.3 s each they are over long before
    // the 10 s end, so a fifth would be counted.
    EXPECT_EQ(nets().count("Admob banner load "), 4);
    EXPECT_EQ(mgr().bannerRecheckCounter, 3);
    ASSERT_TRUE(mgr().admobBannerView) << "the fourth failed view stays";
    show_banner();
    step_seconds(2);
    // The failed view still exists, so showing again finds it and requests nothing.
    EXPECT_EQ(nets().count("Admob banner load "), 4);
    mgr().start_UnloadingAds();
    step_seconds(3);
    // Only one more load: the rebuild makes a new request, but its failure starts no further round
    // of three reloads, since the limit is for the run and not for each view.
    EXPECT_EQ(nets().count("Admob banner load "), 5) << "rebuilt by an orientation change";
}

TEST_F(BannersTest, OrientationRebuildMovesTheBannerAndTheBlackStrip) {
    start();
    show_banner();
    // The game's flag and the device's orientation both change before the rebuild starts, so the
    // new view is already placed for portrait, at the bottom instead of the top.
    GameManager::Instance().isPortrait = true;
    app().device().set_orientation(Orientation::Portrait);
    mgr().start_UnloadingAds();
    step_seconds(3);
    ASSERT_TRUE(mgr().admobBannerView);
    EXPECT_EQ(mgr().admobBannerView->position(), admob::AdPosition::Bottom);
    EXPECT_TRUE(banner_visible());
    // In portrait the rebuild shows the banner without its strip, and the strip returns only with
    // the next ShowBanner. After the landscape rebuild below it is on at once.
    EXPECT_FALSE(black_screen_on());
    EXPECT_TRUE(mgr().IsAdmobInterstitialLoaded()) << "interstitial rebuilt";
    EXPECT_TRUE(mgr().isRewardedInterstitialAdReady()) << "rewarded interstitial rebuilt";
    // Asked for again in portrait, the banner brings its strip back behind it at the bottom edge, as tall
    // as the banner (720 pixels wide: two pixels per dp, 2/3 pixel per canvas unit).
    Vela_AdsManager::ShowBanner();
    step(1);
    EXPECT_TRUE(black_screen_on());
    const auto* strip = obj("AdsManager/BannerUI/BlackScreen")->get_component<RectTransform>();
    // Both anchors lie on the bottom edge and span its full width, so the height comes from
    // sizeDelta.y alone.
    EXPECT_EQ(strip->anchorMin, glm::vec2(0, 0));
    EXPECT_EQ(strip->anchorMax, glm::vec2(1, 0));
    // The 50 dp banner is 100 pixels high, and 100 / (2/3) gives 150 canvas units.
    EXPECT_NEAR(strip->sizeDelta.y, 150.0f, 0.01);

    GameManager::Instance().isPortrait = false;
    app().device().set_orientation(Orientation::LandscapeLeft);
    mgr().start_UnloadingAds();
    step_seconds(3);
    EXPECT_EQ(mgr().admobBannerView->position(), admob::AdPosition::Top);
    EXPECT_TRUE(black_screen_on());
}

TEST_F(BannersTest, AdaptiveBannerSizesAndFrame) {
    // The component's _BannerType field picks the size in dp; the position is the bottom left
    // corner for both kinds.
    for (auto [kind, w, h] : {std::tuple{"Adaptive", 300, 250}, std::tuple{"Banner", 320, 50}}) {
        restart_app();
        start({{"_BannerType", kind}});
        Vela_AdsManager::showAdaptiveBanner();
        step_seconds(1);
        ASSERT_TRUE(mgr().adaptiveBannerView);
        EXPECT_EQ(mgr().adaptiveBannerView->size().width, w);
        EXPECT_EQ(mgr().adaptiveBannerView->size().height, h);
        EXPECT_EQ(mgr().adaptiveBannerView->position(), admob::AdPosition::BottomLeft);
        EXPECT_TRUE(mgr().adaptiveBannerView->visible());
        EXPECT_TRUE(obj("AdsManager/BannerUI/AdaptiveFrame")->active_self());
        // The frame lies around the view: 1280×720 is two pixels per dp and 2/3 pixel per canvas unit, with a
        // margin of 10 units and a caption of 30.
        const auto* frame = obj("AdsManager/BannerUI/AdaptiveFrame")->get_component<RectTransform>();
        // For 300×250 dp the view is 600×500 pixels or 900×750 units. Margins of 10 on both sides
        // make the width 920; the margins and the caption of 30 make the height 800.
        EXPECT_NEAR(frame->sizeDelta.x, w * 3 + 20, 0.01);
        EXPECT_NEAR(frame->sizeDelta.y, h * 3 + 50, 0.01);
        EXPECT_EQ(frame->pivot, glm::vec2(0, 0));
        // The log gives pixels, not dp: the 300×250 view is reported as height 500 and width 600.
        EXPECT_TRUE(log_has("Ad Height: " + std::to_string(h * 2) + ", width: " + std::to_string(w * 2)));
        Vela_AdsManager::hideAdaptiveBanner();
        EXPECT_FALSE(mgr().adaptiveBannerView->visible());
        EXPECT_FALSE(obj("AdsManager/BannerUI/AdaptiveFrame")->active_self());
    }
}

// The banner layer tells the rest of the game what it covers, and the drawn strips and frames match it at
// every screen size.
TEST_F(BannersTest, BannerLayerPublishesWhatItCoversAndFollowsResizes) {
    start();
    CoveredAreas& covered = app().system<CoveredAreas>();
    EXPECT_TRUE(covered.areas().empty());
    const int before = covered.version();
    show_banner();
    Vela_AdsManager::showAdaptiveBanner();
    step_seconds(1);
    EXPECT_GT(covered.version(), before);
    // Returns a copy of the first area with that name, or nothing when none is published, so a
    // missing area fails the assertion below before it is dereferenced.
    auto find = [&covered](const std::string& name) -> std::optional<CoveredAreas::Area> {
        for (const auto& a : covered.areas())
            if (a.name == name) return a;
        return std::nullopt;
    };
    // Compares in pixels; 0.6 lets half a pixel of rounding through but not a whole pixel.
    auto near = [](const UiRect& a, const UiRect& b) {
        return std::abs(a.x - b.x) < 0.6f && std::abs(a.y - b.y) < 0.6f && std::abs(a.width - b.width) < 0.6f &&
               std::abs(a.height - b.height) < 0.6f;
    };
    // The same two views live through all four sizes and must follow each one. No orientation
    // rebuild is started, so the standard banner stays at the top even at 720×1280. That last size
    // is also the one the final check relies on.
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{800, 600}, std::pair{2560, 1080}, std::pair{720, 1280}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        app().device().set_resolution(w, h, false);
        step(2);
        // Pixels per dp: the shorter side over 360, but at least 1. This gives 2 at 1280×720,
        // about 1.67 at 800×600, 3 at 2560×1080 and 2 at 720×1280.
        const float density = std::max(1.0f, std::min(w, h) / 360.0f);
        const auto banner = find("banner 320x50"), strip = find("banner strip");
        const auto adaptive = find("banner 300x250"), frame = find("adaptive frame");
        ASSERT_TRUE(banner && strip && adaptive && frame);
        // Screen rectangles start at the bottom left, so a top banner has a large y. At 1280×720
        // it is 640×100 pixels at x 320, y 620.
        EXPECT_TRUE(near(banner->rect, {(w - 320 * density) / 2, h - 50 * density, 320 * density, 50 * density}));
        EXPECT_EQ(banner->anchor, glm::vec2(0.5f, 1.0f));
        EXPECT_TRUE(near(strip->rect, {0, h - 50 * density, static_cast<float>(w), 50 * density}));
        EXPECT_TRUE(near(adaptive->rect, {0, 0, 300 * density, 250 * density}));
        EXPECT_EQ(adaptive->anchor, glm::vec2(0.0f, 0.0f));
        // The free rectangle has to keep clear of the strip and the frame, which reach beyond the
        // banners themselves.
        EXPECT_FALSE(rects_meet(covered.free_rect(), frame->rect));
        EXPECT_FALSE(rects_meet(covered.free_rect(), strip->rect));
        // What is drawn is what is published.
        app().system<UiSystem>().layout();
        EXPECT_TRUE(near(mgr().admobBannerView->strip()->find_child("Strip")->get_component<RectTransform>()->screen_rect(), banner->rect));
        const UiRect drawn_adaptive = mgr().adaptiveBannerView->strip()->find_child("Strip")->get_component<RectTransform>()->screen_rect();
        EXPECT_TRUE(near(drawn_adaptive, adaptive->rect)) << drawn_adaptive.x << "," << drawn_adaptive.y << " " << drawn_adaptive.width << "x"
                                                          << drawn_adaptive.height;
        EXPECT_TRUE(near(obj("AdsManager/BannerUI/BlackScreen")->get_component<RectTransform>()->screen_rect(), strip->rect));
        const UiRect drawn_frame = obj("AdsManager/BannerUI/AdaptiveFrame")->get_component<RectTransform>()->screen_rect();
        EXPECT_TRUE(near(drawn_frame, frame->rect));
        // The frame must enclose the banner on all four sides, or part of the ad would stick out
        // of it.
        EXPECT_TRUE(drawn_frame.x <= adaptive->rect.x && drawn_frame.y <= adaptive->rect.y &&
                    drawn_frame.x + drawn_frame.width >= adaptive->rect.x + adaptive->rect.width &&
                    drawn_frame.y + drawn_frame.height >= adaptive->rect.y + adaptive->rect.height);
    }
    Vela_AdsManager::HideBanner();
    Vela_AdsManager::hideAdaptiveBanner();
    EXPECT_TRUE(covered.areas().empty());
    const UiRect all = covered.free_rect();
    // With nothing covered, the free rectangle is the whole screen at the last size of the loop.
    EXPECT_EQ(all, (UiRect{0, 0, 720, 1280}));
}

TEST_F(BannersTest, AdaptiveBannerRetriesOncePerFailureStreak) {
    sandbox({{"latency", 0.3}, {"init_latency", 0.2}, {"Admob", {{"adaptive", {{"fill", 0.0}}}, {"app_open", {{"fill", 0.0}}}}}});
    start();
    Vela_AdsManager::showAdaptiveBanner();
    step_seconds(5);
    // Unlike the standard banner with its three reloads, this one stops after a single retry; the
    // 5 s leave room for more loads to show up in the count.
    EXPECT_EQ(nets().count("Admob banner load "), 2) << "the request and one retry";
    EXPECT_TRUE(log_has("HandleFailedToReceiveAd event received with message: "));
    // Offline, the frame is hidden and nothing is requested.
    app().device().set_offline(true);
    mgr().showAdaptiveBanner();
    EXPECT_FALSE(obj("AdsManager/BannerUI/AdaptiveFrame")->active_self());
}

}  // namespace
}  // namespace sy::test

namespace sy::test {
namespace {

// Which full-screen ads bring the standard banner back when they end.
TEST_F(BannersTest, BannerAfterRewardedVideosAndAppOpen) {
    struct Case {
        const char* what;
        bool videonet;
        bool watch;
        bool back;
    };
    // For rewarded videos the networks differ: closing an Admob ad early still brings the banner
    // back, while skipping a VideoNet one does not, although a skipped VideoNet interstitial does.
    for (const Case c : {Case{"Admob rewarded watched", false, true, true}, Case{"Admob rewarded closed early", false, false, true},
                         Case{"VideoNet rewarded completed", true, true, true}, Case{"VideoNet rewarded skipped", true, false, false}}) {
        SCOPED_TRACE(c.what);
        restart_app();
        // adPriority makes the manager choose VideoNet first; the network check below makes sure
        // that the case tests what it names.
        start(c.videonet ? nlohmann::json{{"adPriority", "VideoNet"}} : nlohmann::json::object());
        show_banner();
        Vela_AdsManager::ShowRewardedVideo();
        ASSERT_TRUE(wait_overlay(2));
        EXPECT_EQ(overlay()->presentation().network, c.videonet ? "VideoNet" : "Admob");
        if (c.watch) {
            ASSERT_TRUE(step_until([this] { return overlay()->watched(); }, 5));
        }
        close_overlay();
        step_seconds(1);
        EXPECT_EQ(banner_visible(), c.back);
    }
}

TEST_F(BannersTest, FailedRewardedShowOnAdmobBringsTheBannerBack) {
    // The rewarded ad loads but fails when it is shown, so no overlay ever opens and no close can
    // bring the banner back.
    sandbox({{"latency", 0.3}, {"init_latency", 0.2}, {"Admob", {{"app_open", {{"fill", 0.0}}}, {"rewarded", {{"show_failure", 1.0}}}}}});
    start();
    show_banner();
    Vela_AdsManager::ShowRewardedVideo();
    step(5);
    // Checked a few frames after the call: the banner is hidden before the failure is handled, so
    // its later return is a real re-show and not a banner that never went away.
    EXPECT_FALSE(banner_visible());
    step_seconds(1);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(banner_visible());
}

TEST_F(BannersTest, AppOpenAdLeavesTheBannerAlone) {
    // Unlike kQuick, this leaves the app-open fill alone, so that ad can load and open by itself.
    sandbox({{"latency", 0.3}, {"init_latency", 0.2}, {"duration", 1.0}});
    load_manager();
    // start() would wait 10 s and run past the app-open ad. After 4.5 s the banner can be shown
    // first, and the ad then opens within the next 5 s.
    step_seconds(4.5);
    show_banner();
    ASSERT_TRUE(banner_visible());
    ASSERT_TRUE(wait_overlay(5));
    EXPECT_EQ(overlay()->title(), "Admob App Open");
    EXPECT_TRUE(banner_visible()) << "an app-open ad does not hide the banner";
}

}  // namespace
}  // namespace sy::test
