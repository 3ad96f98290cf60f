// The hub's and the garage's reward-video offers through the ad stand-ins: coins paid once per video, the
// ad-free session, the test-drive vehicle, and the cross promotion.
#include <algorithm>
#include <set>

#include "ads/cross_promotion_ad_handler.hpp"
#include "ads/vela_cross_promotion.hpp"
#include "ads/my_ads_manager.hpp"
#include "core/game_controller_base.hpp"
#include "driving/level/vela_game_controller.hpp"
#include "menus/coins_reward_offerwall.hpp"
#include "menus/rewarded_caronvideo.hpp"
#include "menus/vela_daily_rewards.hpp"
#include "menus/bonus_reward_offer_wall.hpp"
#include "menus/mode_selection.hpp"
#include "platform/device/device.hpp"
#include "platform/services/ad_networks.hpp"
#include "platform/services/ad_overlay.hpp"
#include "platform/ui/image.hpp"
#include "tests/menus/menu_support.hpp"

namespace sy::test {
namespace {

// The set-up launches the app with its own ad settings and brings up the ad layer before any menu
// scene loads. The tests then press an offer, play the video through the overlay and check the
// reward in memory, on screen or in the save file.
class OffersTest : public MenuTest {
protected:
    AppOptions options() override {
        AppOptions o = MenuTest::options();
        // The seed is read when an app is created, so a test that changes seed_ must call
        // restart_app for it to matter.
        o.seed = seed_;
        return o;
    }
    void SetUp() override {
        MenuTest::SetUp();
        // The file must exist before the restart for the new launch to start with it. App-open ads
        // get a fill of 0, so that none takes the overlay the tests wait for.
        write_text(data_.file("ad_sandbox.json"),
                   R"({"latency": 0.3, "init_latency": 0.2, "duration": 1.0, "Admob": {"app_open": {"fill": 0.0}}})");
        restart_app();
        ASSERT_TRUE(load_scene_json(R"({"objects": [{"prefab": "AdsManager"},
            {"name": "RemoteConfig", "components": [{"type": "AdsRemoteConfigManager"}, {"type": "DontDestroyOnLoad"}]}]})"));
        step_seconds(10);
        ASSERT_NE(MyAdsManager::Instance(), nullptr);
    }
    AdOverlay* overlay() { return app().system<AdNetworks>().overlay(); }
    std::uint64_t seed_ = 12345;
    // Dereferences both lookups, so the path must name an existing object with an Image.
    std::string sprite(const std::string& path) { return obj(path)->get_component<Image>()->sprite; }
    // Plays one whole video: waits for the overlay, then for the end of the one-second ad, and
    // only then closes it, since an earlier close pays nothing. The last half second lets the
    // reward reach the game.
    void watch_to_the_end() {
        ASSERT_TRUE(step_until([&] { return overlay() != nullptr; }, 5.0)) << "no video started";
        ASSERT_TRUE(step_until([&] { return overlay()->watched(); }, 5.0));
        ASSERT_TRUE(click("AdOverlay/Panel/Close"));
        step_seconds(0.5);
    }
};

TEST_F(OffersTest, TheCoinVideoPaysOncePerVideo) {
    open_hub();
    // Taken once the hub is up, so that whatever the balance held at that point is not mistaken
    // for the reward.
    const int before = SaveData::Instance().Coins;
    ASSERT_TRUE(step_until([&] { return interactable("Canvas/FreeCoins"); }, 3.0));
    ASSERT_TRUE(click("Canvas/FreeCoins"));
    // The second press comes with no wait for a video in between. Were both presses counted, the
    // balance would rise by 500 instead of 250.
    ASSERT_TRUE(click("Canvas/FreeCoins"));
    watch_to_the_end();
    EXPECT_EQ(SaveData::Instance().Coins, before + 250);
    EXPECT_EQ(saved()["Coins"], before + 250);
    EXPECT_EQ(text_of("Canvas/OfferDialog/Card/Body"), "Congrats! You have got 250 Coins.");
    // A video finished for another offer reaches this one's subscription list no more.
    MyAdsManager::Instance()->onRewardedVideoCompleteEvent.invoke();
    EXPECT_EQ(SaveData::Instance().Coins, before + 250);
    // The button may be out of use for a while after a payment, but must be live again within 4 s.
    ASSERT_TRUE(step_until([&] { return interactable("Canvas/FreeCoins"); }, 4.0)) << "the offer comes back";
}

TEST_F(OffersTest, TheNoAdsVideoEndsTheBannerForTheSession) {
    open_hub();
    ASSERT_TRUE(click("Canvas/NoAds"));
    step();
    ASSERT_TRUE(active("Canvas/NoAdsPanel"));
    // The panel can be open before its watch button is usable, so the button is waited for
    // separately.
    ASSERT_TRUE(step_until([&] { return interactable("Canvas/NoAdsPanel/Card/Watch"); }, 3.0));
    ASSERT_TRUE(click("Canvas/NoAdsPanel/Card/Watch"));
    watch_to_the_end();
    EXPECT_TRUE(GameManager::Instance().SessionAd);
    EXPECT_FALSE(active("Canvas/NoAdsPanel"));
}

TEST_F(OffersTest, TheTestDriveLendsALockedVehicleForTheNextLevelOnly) {
    // One owned vehicle and two locked ones. The roster is planted before the garage loads, so the
    // offer picks from these three.
    SaveData::Instance().players = {{"Rookie", false}, {"Dune Hopper", true}, {"Mudslinger", true}};
    GameManager::Instance().Initialized = true;
    ASSERT_TRUE(MyAdsManager::Instance()->IsRewardedVideoesAvailable());
    ASSERT_TRUE(load_scene("PlayerSelection"));
    step();
    ASSERT_TRUE(active("Canvas/TestDrive"));
    auto* offer = obj("Canvas/TestDrive")->get_component<RewardedCaronvideo>();
    // Index 0 is the owned Rookie, so a valid pick is 1 or 2. The pick is random, which is why the
    // later checks compare with rndm and not with a fixed name.
    EXPECT_GE(offer->rndm, 1);
    EXPECT_EQ(text_of("Canvas/TestDrive/Car"), SaveData::Instance().players[static_cast<size_t>(offer->rndm)].Name);
    ASSERT_TRUE(click("Canvas/TestDrive/Watch"));
    ASSERT_TRUE(click("Canvas/TestDrive/Watch"));
    watch_to_the_end();
    // The loan is held in static state of the controllers, outside the garage scene, and must read
    // the same through both classes.
    EXPECT_TRUE(GameControllerBase::isRewardedPlayer());
    EXPECT_EQ(GameControllerBase::rewaredPlayer(), offer->rndm);
    EXPECT_TRUE(Vela_GameController::isRewardedPlayer()) << "the driving level spawns it";
    EXPECT_EQ(Vela_GameController::rewaredPlayer(), offer->rndm);
    EXPECT_TRUE(SaveData::Instance().players[static_cast<size_t>(offer->rndm)].Locked) << "lent, not given";
    EXPECT_TRUE(active("Canvas/TestDrive/DriveNow"));
    EXPECT_EQ(text_of("Canvas/Toast"), "Congrats! You have got a new car");
}

// The banner cycles through the studio's list in order, passing over the game the featured tile shows, so
// the two tiles never show one game; a tap opens the game on display.
TEST_F(OffersTest, TheStudioListCyclesInOrderAndNeverShowsTheFeaturedGameTwice) {
    open_hub();
    auto* promo = obj("Promotion")->get_component<Vela_CrossPromotion>();
    ASSERT_EQ(Vela_CrossPromotion::PromoGames().size(), 4u);
    EXPECT_EQ(Vela_CrossPromotion::PromoGames()[1].Name, "Bubble Harbour");
    EXPECT_EQ(Vela_CrossPromotion::PromoGames()[1].Icon, "CrossPromotion/Icons/Talvora/com.talvora.bubbleharbour.png");
    const std::vector<std::string> order = {"Tiny Tractors", "Bubble Harbour", "Sky Courier", "Block Bay"};
    // An unknown name gives 4, the size of the list, which the ASSERT_LT below turns into a
    // failure naming the game.
    auto at = [&](const std::string& name) { return static_cast<int>(std::find(order.begin(), order.end(), name) - order.begin()); };
    int previous = -1;
    std::set<std::string> seen;
    for (int k = 0; k < 20; ++k) {  // 95 s: three changes of the featured game
        // The first reading comes 1.05 s into the loop and the others follow at 5 s intervals, at
        // about 6.05, 11.05 and so on. That offset must keep the readings from falling on the
        // moment the banner turns.
        const double until = app().time().time + (k == 0 ? 1.05 : 5.0);
        while (app().time().time < until) {
            step();
            // Compared after every step and not only at the readings, so that even a single frame
            // with the same icon on both tiles fails.
            EXPECT_NE(sprite("Canvas/Promo/Banner/Icon"), sprite("Canvas/Featured/Icon")) << "both tiles show one game at " << app().time().time;
        }
        const std::string name = text_of("Canvas/Promo/Banner/Name");
        const int i = at(name);
        ASSERT_LT(i, 4) << name;
        if (previous >= 0) {
            // One place on is the normal turn, two places on is a turn that passed over the
            // featured game. With Bubble Harbour featured, Tiny Tractors (0) is followed by Sky
            // Courier (2). The modulo covers the wrap from Block Bay to the start.
            EXPECT_TRUE(i == (previous + 1) % 4 || i == (previous + 2) % 4) << order[previous] << " then " << name;
        }
        previous = i;
        seen.insert(name);
    }
    // Three of the four games are enough, as the one being featured is left out of the banner.
    EXPECT_GE(seen.size(), 3u);
    ASSERT_TRUE(click("Canvas/Promo/Banner"));
    ASSERT_FALSE(app().device().opened_urls().empty());
    // `previous` indexes both the local order and PromoGames, so the two lists must keep the same
    // order.
    EXPECT_EQ(app().device().opened_urls().back(), promo->storePagePrefix + Vela_CrossPromotion::PromoGames()[static_cast<size_t>(previous)].BundleID);
}

// A tap on the featured tile opens the game whose icon is on screen: the one the screen starts with, and
// during the second between a new pick and its showing, still the old one.
TEST_F(OffersTest, AFeaturedGameOpensTheGameOnDisplayOnceAndHidesWithoutAds) {
    open_hub();
    auto* featured = obj("Canvas/Featured")->get_component<CrossPromotionAdHandler>();
    // Finds the page from the icon on screen, not from adIndexToShow, because that index already
    // points to the next pick while the old icon still shows. An unknown icon yields a text that
    // matches no page.
    auto url_of = [&](const std::string& icon) {
        for (const auto& ad : featured->ads)
            if (ad.icon == icon) return ad.url;
        return std::string("<no game with icon ") + icon + ">";
    };
    auto icon = [&] { return obj("Canvas/Featured/Icon")->get_component<Image>()->sprite; };
    const std::string first_icon = icon();
    ASSERT_TRUE(click("Canvas/Featured"));
    ASSERT_FALSE(app().device().opened_urls().empty());
    EXPECT_EQ(app().device().opened_urls().back(), url_of(first_icon)) << "the tile's first icon, before any pick shows";

    // Goes past the one-second delay of the first pick, after which the title must be filled in.
    step_seconds(1.2);
    ASSERT_FALSE(text_of("Canvas/Featured/Title").empty());
    bool tried = false;
    // 6000 frames, 100 s at 60 frames a second. The loop ends at the first frame where the picked
    // game differs from the one shown.
    for (int frame = 0; frame < 60 * 100 && !tried; ++frame) {
        step();
        // A new pick waits a second before it shows: a tap now must still open the game on screen.
        if (featured->ads[static_cast<size_t>(featured->adIndexToShow)].icon != icon()) {
            const size_t before = app().device().opened_urls().size();
            ASSERT_TRUE(click("Canvas/Featured"));
            // Checks the count as well as the address, since back() alone would not reveal two
            // pages opened by one tap.
            ASSERT_EQ(app().device().opened_urls().size(), before + 1) << "one tap, one page";
            EXPECT_EQ(app().device().opened_urls().back(), url_of(icon())) << "the tap opened the next pick, not the game shown";
            tried = true;
        }
    }
    EXPECT_TRUE(tried) << "the featured game never changed in 100 s";

    SaveData::Instance().RemoveAds = true;
    // The scene is loaded again so that the tile starts with RemoveAds already set.
    ASSERT_TRUE(load_scene("MainMenu"));
    step_seconds(0.5);
    EXPECT_FALSE(active("Canvas/Featured"));
}

// The random picks follow the run's seed: launches with other seeds feature other games.
TEST_F(OffersTest, TheFeaturedGameFollowsTheRunsSeed) {
    std::set<std::string> featured;
    // Each seed gets its own launch and enough time for the first pick to show. Eight seeds need
    // to yield only two different games, since separate seeds may well pick the same one.
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        seed_ = seed;
        restart_app();
        open_hub();
        step_seconds(1.2);
        featured.insert(text_of("Canvas/Featured/Title"));
    }
    EXPECT_GE(featured.size(), 2u) << "every seed featured the same game";
}

TEST_F(OffersTest, TheReducedOfferNotifiesOnceAndClosesItsDialog) {
    // A small scene made for this test, with the offer, its dialog and its button. The message
    // names a method that no object here receives; the log check at the end requires that this
    // raises no error.
    ASSERT_TRUE(load_scene_json(R"({"objects": [
        {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
          {"name": "Dialog", "components": [{"type": "RectTransform"}]},
          {"name": "Watch", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button", "onClick": [{"target": "Offer", "op": "ShowRewardedVideo"}]}]}]},
        {"name": "Offer", "components": [{"type": "SpecialRewardOfferWall", "OfferWallDialog": "Canvas/Dialog", "watchAdButton": "Canvas/Watch",
                                           "objectToSendMessage": "Offer", "messageMethodName": "NoSuchReceiver"}]}]})"));
    step();
    EXPECT_FALSE(active("Canvas/Dialog"));
    ASSERT_TRUE(step_until([&] { return interactable("Canvas/Watch"); }, 6.0));
    int completions = 0;
    obj("Offer")->get_component<SpecialRewardOfferWall>()->onComplete.add_listener([&] { ++completions; });
    // The offer hides its dialog at the start, so it is opened by hand; otherwise its closing
    // after the video could not be seen.
    obj("Canvas/Dialog")->set_active(true);
    ASSERT_TRUE(click("Canvas/Watch"));
    ASSERT_TRUE(click("Canvas/Watch"));
    watch_to_the_end();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(active("Canvas/Dialog"));
    // A completion event that belongs to no pending press must not notify a second time.
    MyAdsManager::Instance()->onRewardedVideoCompleteEvent.invoke();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(log_has("[error]"));
}


// Offers that never go dead. VideoNet never fills its rewarded placement and Admob's rewarded video takes
// 6 s to load, so the first press finds no video; later the Admob one comes, is closed early, and only the
// video after that one, watched to its end, pays.
class OfferRetryTest : public MenuTest {
protected:
    // The restart follows the writing of the file, as the ad settings have to be there at launch.
    void SetUp() override {
        MenuTest::SetUp();
        write_text(data_.file("ad_sandbox.json"), R"({"latency": 0.3, "init_latency": 0.2, "duration": 1.0,
            "Admob": {"app_open": {"fill": 0.0}, "interstitial": {"fill": 0.0}, "rewarded": {"latency": 6.0}},
            "VideoNet": {"rewarded": {"fill": 0.0}, "interstitial": {"fill": 0.0}}})");
        restart_app();
        ASSERT_TRUE(load_scene_json(R"({"objects": [{"prefab": "AdsManager"},
            {"name": "RemoteConfig", "components": [{"type": "AdsRemoteConfigManager"}, {"type": "DontDestroyOnLoad"}]}]})"));
        // Eight seconds bring the ad layer up but must end before the 6 s load is done, which the
        // last check confirms. Stepping longer would make a video available and spoil the press
        // that expects none.
        step_seconds(8);
        ASSERT_NE(MyAdsManager::Instance(), nullptr);
        ASSERT_FALSE(MyAdsManager::Instance()->IsAdmobRewardedVideoAvailable());
    }
    AdOverlay* overlay() { return app().system<AdNetworks>().overlay(); }
    // Counts log lines that equal the text exactly, which shows how often a message was given even
    // after its toast has gone.
    int said(const std::string& text) {
        int n = 0;
        for (const auto& line : log().lines())
            if (line.text == text) ++n;
        return n;
    }
    bool admob_video_loaded() { return MyAdsManager::Instance()->IsAdmobRewardedVideoAvailable(); }
    // A press with no video anywhere: no ad, and the toast says so.
    void press_without_a_video(const std::string& watch, const std::string& toast) {
        const int before = said(kNoVideo);
        ASSERT_TRUE(click(watch)) << watch;
        step_seconds(1.0);
        EXPECT_EQ(overlay(), nullptr);
        EXPECT_EQ(said(kNoVideo), before + 1) << "the press is answered";
        EXPECT_TRUE(active(toast));
        EXPECT_EQ(text_of(toast), kNoVideo);
    }
    // Waits for Admob's video, presses, and closes the video before its end.
    void press_and_close_early(const std::string& watch) {
        // The wait of 15 s leaves ample room for the 6 s load. The button is waited for
        // separately, as it may go live later than the video.
        ASSERT_TRUE(step_until([&] { return admob_video_loaded(); }, 15.0));
        ASSERT_TRUE(step_until([&] { return interactable(watch); }, 3.0));
        ASSERT_TRUE(click(watch));
        ASSERT_TRUE(step_until([&] { return overlay() != nullptr; }, 2.0)) << "no video after the first failure";
        ASSERT_TRUE(click("AdOverlay/Panel/Close"));
        step_seconds(0.5);
        // An absolute count, so this helper fits one call per launch; a second early close would
        // make it 2.
        EXPECT_EQ(said(kClosedEarly), 1);
    }
    void press_and_watch(const std::string& watch) {
        // The video closed early is used up, so another full load has to pass before this press.
        ASSERT_TRUE(step_until([&] { return admob_video_loaded(); }, 15.0));
        ASSERT_TRUE(step_until([&] { return interactable(watch); }, 3.0));
        ASSERT_TRUE(click(watch));
        ASSERT_TRUE(step_until([&] { return overlay() != nullptr; }, 2.0)) << "no video after the early close";
        ASSERT_TRUE(step_until([&] { return overlay()->watched(); }, 3.0));
        ASSERT_TRUE(click("AdOverlay/Panel/Close"));
        step_seconds(0.5);
    }
    static constexpr const char* kNoVideo = "No video ready yet. Try again soon!";
    static constexpr const char* kClosedEarly = "Watch to the end to get the reward.";
};

TEST_F(OfferRetryTest, EveryHubOfferWorksAgainAfterNoVideoAndAnEarlyClose) {
    // One row per offer. `paid` is a function because the objects it reads are replaced by each
    // restart, and `once` is added to the figure read before the first press.
    struct Case {
        const char* name;
        std::vector<std::string> open;  // clicks that bring the offer up
        std::string watch;
        std::function<int()> paid;      // how much of the reward has come
        int once;                       // that figure after one paid video
    };
    const std::string modes = "Canvas/ModePanel/Card/Modes/";
    // For the mode unlock the figure is 2 minus the videos still to watch, so it goes from 2 - 2 =
    // 0 to 2 - 1 = 1 after one video.
    std::vector<Case> cases = {
        {"+250 coins", {}, "Canvas/FreeCoins", [] { return SaveData::Instance().Coins; }, 250},
        {"NO ADS", {"Canvas/NoAds"}, "Canvas/NoAdsPanel/Card/Watch", [] { return GameManager::Instance().SessionAd ? 1 : 0; }, 1},
        {"mode unlock", {"Canvas/Play"}, modes + "Mode7/Watch",
         [this] { return 2 - obj("Canvas/ModePanel")->get_component<ModeSelection>()->_gameModes[4].unlockMechanisms[0].value; }, 1},
        {"extra day", {"Canvas/ExtraDayOffer"}, "Canvas/ExtraDayOffer/Card/Watch",
         [this] { return obj("DailyRewards")->get_component<Vela_DailyRewards>()->isExtraDayGiven ? 1 : 0; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every offer needs a launch of its own, because the press without a video works only in
        // the first seconds, before Admob's load completes. The ad objects have to be loaded again
        // after it.
        restart_app();
        ASSERT_TRUE(load_scene_json(R"({"objects": [{"prefab": "AdsManager"},
            {"name": "RemoteConfig", "components": [{"type": "AdsRemoteConfigManager"}, {"type": "DontDestroyOnLoad"}]}]})"));
        app().prefs().set_int("FIRST_TIME", 1);
        step_seconds(8);
        open_hub();
        step_seconds(0.5);
        for (const auto& o : c.open) {
            if (o == "Canvas/ExtraDayOffer") obj(o)->set_active(true);  // as after a claim
            else ASSERT_TRUE(click(o));
            step();
        }
        ASSERT_TRUE(active(c.watch));
        // Read after the offer is open and before any press, so a balance kept from an earlier row
        // does not matter.
        const int before = c.paid();
        press_without_a_video(c.watch, "Canvas/Toast");
        press_and_close_early(c.watch);
        EXPECT_EQ(c.paid(), before) << "closed early pays nothing";
        press_and_watch(c.watch);
        EXPECT_EQ(c.paid(), before + c.once) << "the video after the early close pays once";
    }
}

// Uses the launch made by the set-up as it is: the garage must load and the first press must fall
// while Admob's video is still on its way.
TEST_F(OfferRetryTest, TheTestDriveWorksAgainAfterNoVideoAndAnEarlyClose) {
    SaveData::Instance().players = {{"Rookie", false}, {"Dune Hopper", true}, {"Mudslinger", true}};
    GameManager::Instance().Initialized = true;
    ASSERT_TRUE(load_scene("PlayerSelection"));
    step();
    ASSERT_TRUE(active("Canvas/TestDrive"));
    press_without_a_video("Canvas/TestDrive/Watch", "Canvas/Toast");
    press_and_close_early("Canvas/TestDrive/Watch");
    // The early close must leave no loan behind; only the complete video further down may set it.
    EXPECT_FALSE(GameControllerBase::isRewardedPlayer());
    press_and_watch("Canvas/TestDrive/Watch");
    EXPECT_TRUE(GameControllerBase::isRewardedPlayer());
    EXPECT_TRUE(active("Canvas/TestDrive/DriveNow"));
}

// Devices of the middle memory tier pay with rewarded interstitials: one closed before its end is a skip,
// and the offer takes the next press.
TEST_F(OffersTest, ASkippedRewardedInterstitialLeavesTheOfferPressable) {
    // Takes effect through the restart, which discards the ad layer made by the set-up, so the ad
    // objects are loaded once more.
    device_memory_mb_ = 3000;
    restart_app();
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"prefab": "AdsManager"},
        {"name": "RemoteConfig", "components": [{"type": "AdsRemoteConfigManager"}, {"type": "DontDestroyOnLoad"}]}]})"));
    app().prefs().set_int("FIRST_TIME", 1);
    step_seconds(10);
    open_hub();
    const int before = SaveData::Instance().Coins;
    ASSERT_TRUE(step_until([&] { return MyAdsManager::Instance()->isRewardedInterstitialAdReady(); }, 5.0));
    ASSERT_TRUE(click("Canvas/FreeCoins"));
    ASSERT_TRUE(step_until([&] { return overlay() != nullptr; }, 2.0));
    // Confirms that the ad on screen is the rewarded interstitial; with an ordinary rewarded video
    // the test would prove nothing about skips.
    EXPECT_EQ(overlay()->title(), "Admob Rewarded Interstitial");
    ASSERT_TRUE(click("AdOverlay/Panel/Close"));
    step_seconds(0.5);
    EXPECT_EQ(text_of("Canvas/Toast"), "Watch to the end to get the reward.");
    EXPECT_EQ(SaveData::Instance().Coins, before);
    // The skipped ad is spent, so the second press has to wait for the next one to load.
    ASSERT_TRUE(step_until([&] { return MyAdsManager::Instance()->isRewardedInterstitialAdReady(); }, 5.0)) << "reloaded";
    ASSERT_TRUE(click("Canvas/FreeCoins"));
    watch_to_the_end();
    EXPECT_EQ(SaveData::Instance().Coins, before + 250);
}

}  // namespace
}  // namespace sy::test
