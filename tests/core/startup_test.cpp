/*
 * Plays the app's start-up scenes one at a time: the consent dialog, the splash, the turn between
 * portrait and landscape, the frame rate guard, an object that outlives scene loads, and a main
 * menu opened without the splash. A test puts the state a scene reads at its start into the
 * preferences, GameManager, SaveData or the device, loads the scene, steps frames and then reads
 * the active scene, objects, device settings and log. Delays are bracketed by one check shortly
 * before they end and one shortly after. restart_app plays the part of a new launch, so pointers
 * into the running app must be fetched again after it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ads/my_ads_manager.hpp"
#include "core/consent_script.hpp"
#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/device/device.hpp"
#include "platform/services/ad_networks.hpp"
#include "platform/services/ad_overlay.hpp"
#include "platform/services/analytics_service.hpp"
#include "platform/services/remote_config_service.hpp"
#include "platform/ui/text.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

class ConsentTest : public test::AppTest {
protected:
    // The step after the load gives the scene's scripts a frame to choose between dialog and
    // loading view. The returned component belongs to this scene, so each launch has to call this
    // again.
    ConsentScript* open_consent() {
        EXPECT_TRUE(load_scene("Consent"));
        step();
        return obj("Canvas")->get_component<ConsentScript>();
    }
    bool dialog_shown() { return obj("Canvas/Dialog")->active_self(); }
    bool loading_shown() { return obj("Canvas/Loading")->active_self(); }
};

TEST_F(ConsentTest, AcceptingOnceSkipsTheDialogAtTheNextLaunch) {
    auto* consent = open_consent();
    EXPECT_TRUE(dialog_shown());
    EXPECT_FALSE(loading_shown());
    // Three seconds is well past the one-second delay that follows an answer, so a timer that ran
    // without an answer would show here.
    step_seconds(3.0);
    EXPECT_EQ(app().scenes().active_name(), "Consent");  // waits for the player

    consent->Yes();
    EXPECT_EQ(app().prefs().get_int("IsFirsttime"), 1);
    EXPECT_FALSE(dialog_shown());
    EXPECT_TRUE(loading_shown());
    // Together the two waits pin the delay after the answer: still on the dialog scene at 0.9 s,
    // on the splash by 1.1 s.
    step_seconds(0.9);
    EXPECT_EQ(app().scenes().active_name(), "Consent");
    step_seconds(0.2);
    EXPECT_EQ(app().scenes().active_name(), "SplashScreen");

    restart_app();  // the preference reached the disk without a clean shutdown being needed
    EXPECT_EQ(app().prefs().get_int("IsFirsttime"), 1);
    // Nobody calls Yes this time; the stored 1 alone hides the dialog and starts the same
    // one-second delay.
    open_consent();
    EXPECT_FALSE(dialog_shown());
    EXPECT_TRUE(loading_shown());
    step_seconds(1.1);
    EXPECT_EQ(app().scenes().active_name(), "SplashScreen");
}

TEST_F(ConsentTest, DecliningShowsTheDialogAgainButStillGoesOn) {
    // The second round is the real check: it sees the dialog again only if the first No stored
    // nothing.
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        restart_app();
        auto* consent = open_consent();
        EXPECT_TRUE(dialog_shown());
        consent->No();
        consent->No();  // a second press changes nothing
        EXPECT_FALSE(dialog_shown());
        step_seconds(1.1);
        EXPECT_EQ(app().scenes().active_name(), "SplashScreen");
        // The two loads are Consent and SplashScreen. If the second No had queued its own move, a
        // third would be counted.
        EXPECT_EQ(app().scenes().loads_completed(), 2);
        EXPECT_FALSE(app().prefs().has_key("IsFirsttime"));
    }
}

// Nothing reaches an ad network or the analytics service while the dialog waits; either answer starts the
// ad manager's usual start-up (initialise after 2 s, requests, the app-open ad) from the splash.
TEST_F(ConsentTest, NoAdAndNoAnalyticsUntilTheDialogIsAnswered) {
    for (const bool accept : {false, true}) {  // declining first: it leaves the dialog for the next launch
        SCOPED_TRACE(accept ? "accepted" : "declined");
        restart_app();
        auto* consent = open_consent();
        // Twenty seconds outlasts both the 2 s start-up wait and the 15 s limit for the app-open
        // ad below, so an ad manager that had started early would have left a trace by now.
        step_seconds(20.0);
        AdNetworks& nets = app().system<AdNetworks>();
        // The streamed front() is evaluated only when the check fails, which is when the history
        // has an entry to show.
        EXPECT_TRUE(nets.history().empty()) << nets.history().front();
        EXPECT_EQ(nets.overlay(), nullptr);
        EXPECT_EQ(MyAdsManager::Instance(), nullptr);
        // find_system gives null for a service that does not exist, so these checks show that
        // neither one has been created yet.
        EXPECT_EQ(app().find_system<AnalyticsService>(), nullptr);
        EXPECT_EQ(app().find_system<RemoteConfigService>(), nullptr);

        if (accept) consent->Yes();
        else consent->No();
        ASSERT_TRUE(step_until([this] { return app().scenes().active_name() == "SplashScreen"; }, 2.0));
        ASSERT_NE(MyAdsManager::Instance(), nullptr);
        // Counted from the frame on which the splash became active, this stops 0.1 s short of the
        // manager's 2 s wait.
        step_seconds(1.9);
        EXPECT_EQ(nets.count("Admob initialise"), 0) << "the manager still waits its 2 s";
        ASSERT_TRUE(step_until([&nets] { return nets.overlay() != nullptr; }, 15.0)) << "the app-open ad, after consent";
        EXPECT_EQ(nets.overlay()->title(), "Admob App Open");
        EXPECT_TRUE(log_has("Initialized"));
        EXPECT_TRUE(log_has("show call open"));
        EXPECT_NE(app().find_system<AnalyticsService>(), nullptr);
    }
}

TEST_F(ConsentTest, LinksOpenTheConfiguredAddresses) {
    auto* consent = open_consent();
    consent->openPrivacyPolicy();
    consent->openTermPolicy();
    // This has to be an ASSERT because the next lines index the list; a shorter one must end the
    // test here.
    ASSERT_EQ(app().device().opened_urls().size(), 2u);
    EXPECT_EQ(app().device().opened_urls()[0], consent->PrivacyPolicyLink);
    EXPECT_EQ(app().device().opened_urls()[1], consent->TermConditionsLink);
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means
    // "starts with".
    EXPECT_EQ(consent->PrivacyPolicyLink.rfind("https://", 0), 0u);

    // A link configured to anything but a web or store address is not opened.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://x.example/a b"}) {
        // The third address has an accepted scheme, so its refusal must come from the space inside
        // it.
        consent->PrivacyPolicyLink = bad;
        consent->openPrivacyPolicy();
    }
    EXPECT_EQ(app().device().opened_urls().size(), 2u);
    // One warning for each refused link, and none from the two that were opened.
    EXPECT_EQ(log().count_level(LogLevel::Warning), 3);
}

using SplashTest = test::AppTest;

TEST_F(SplashTest, FixesEngineSettingsLoadsTheSaveAndMovesOn) {
    // Time and sound are stopped beforehand, so the running values expected below can only have
    // been set by the splash.
    app().time().time_scale = 0.0f;
    AudioListener::set_pause(true);
    ASSERT_TRUE(load_scene("SplashScreen"));
    step();
    EXPECT_EQ(app().time().time_scale, 1.0f);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_EQ(app().device().sleep_timeout, kSleepNever);
    EXPECT_EQ(app().time().target_frame_rate, 60);
    EXPECT_TRUE(GameManager::Instance().Initialized);
    // The next test finds no such file when the load is skipped, so its presence here is a sign
    // that the load ran.
    EXPECT_TRUE(std::filesystem::exists(data_.file("SavedGame.json")));
    ASSERT_TRUE(step_until([this] { return app().scenes().active_name() == "MainMenu"; }, 5.0));
    EXPECT_GE(app().time().time, 2.0);
}

TEST_F(SplashTest, DoesNotLoadTheSaveTwiceInOneRun) {
    // With this flag set the splash must leave the save in memory alone. A second load would
    // replace the 99 coins and leave a file behind.
    GameManager::Instance().Initialized = true;
    SaveData::Instance().Coins = 99;
    ASSERT_TRUE(load_scene("SplashScreen"));
    step();
    EXPECT_FALSE(std::filesystem::exists(data_.file("SavedGame.json")));
    EXPECT_EQ(SaveData::Instance().Coins, 99);
}

using PortraitTest = test::AppTest;

TEST_F(PortraitTest, TurnsToPortraitForParkingJamInRealTime) {
    // The flag picks the direction of the turn and must be set before the scene loads. The
    // landscape test below leaves it false.
    GameManager::Instance().isPortrait = true;
    ASSERT_TRUE(load_scene("DummyPortrait"));
    step();
    const Device& d = app().device();
    EXPECT_EQ(d.orientation(), Orientation::Portrait);
    EXPECT_TRUE(d.is_portrait());
    EXPECT_TRUE(d.autorotate_to_portrait && d.autorotate_to_portrait_upside_down);
    EXPECT_FALSE(d.autorotate_to_landscape_left || d.autorotate_to_landscape_right);
    EXPECT_TRUE(obj("Canvas/PortraitLoading")->active_self());
    EXPECT_FALSE(obj("Canvas/LandscapeLoading")->active_self());
    EXPECT_TRUE(obj("Canvas/LandToPort")->active_self());
    EXPECT_FALSE(obj("Canvas/PortToLand")->active_self());

    app().time().time_scale = 0.0f;  // the waits are real time
    // The scene has two waits of about two seconds: the first ends with the turn hint hidden, the
    // second with the request for ParkingJam. At 2.05 s only the first is over.
    step_seconds(2.05);
    EXPECT_FALSE(obj("Canvas/LandToPort")->active_self());
    EXPECT_FALSE(log_has("ParkingJam"));
    step_seconds(2.0);
    // No Parking Jam scene in this build yet: the request for it is what we can see.
    EXPECT_TRUE(log_has("Scene 'ParkingJam'") || app().scenes().active_name() == "ParkingJam");
    EXPECT_TRUE(GameManager::Instance().isPortrait);
}

TEST_F(PortraitTest, AsksTheAdManagerToRebuildItsAdsHalfASecondInOnlyWhenOnline) {
    for (bool offline : {false, true}) {
        SCOPED_TRACE(offline);
        // The connection state is set before the restart so that the new app starts with it.
        offline_ = offline;
        restart_app();
        GameManager::Instance().isPortrait = true;
        ASSERT_NE(app().instantiate_prefab("AdsManager", nullptr), nullptr);
        MyAdsManager* ads = MyAdsManager::Instance();
        ASSERT_NE(ads, nullptr);
        // Without this the scene load below would destroy the ad manager, and ads would point to a
        // dead object.
        app().dont_destroy_on_load(&ads->game_object());
        ASSERT_TRUE(load_scene("DummyPortrait"));
        step();
        app().time().time_scale = 0.0f;  // real time
        // The checks at 0.4 s and 0.6 s lie on either side of the half second. The banner moves
        // from Top to Bottom between them when online, and stays at Top when offline.
        step_seconds(0.4);
        EXPECT_EQ(ads->bannerPosition, admob::AdPosition::Top);
        step_seconds(0.2);
        EXPECT_EQ(ads->bannerPosition, offline ? admob::AdPosition::Top : admob::AdPosition::Bottom);
    }
}

TEST_F(PortraitTest, TurnsBackToLandscapeForTheMainMenu) {
    // Starting from portrait makes the landscape result below the work of the scene.
    app().device().set_orientation(Orientation::Portrait);
    ASSERT_TRUE(load_scene("DummyPortrait"));
    step();
    const Device& d = app().device();
    EXPECT_EQ(d.orientation(), Orientation::LandscapeLeft);
    EXPECT_FALSE(d.is_portrait());
    EXPECT_FALSE(d.autorotate_to_portrait || d.autorotate_to_portrait_upside_down);
    EXPECT_TRUE(obj("Canvas/LandscapeLoading")->active_self());
    EXPECT_TRUE(obj("Canvas/PortToLand")->active_self());
    EXPECT_FALSE(GameManager::Instance().isPortrait);
    step_seconds(3.95);
    EXPECT_EQ(app().scenes().active_name(), "DummyPortrait");
    step_seconds(0.1);
    EXPECT_EQ(app().scenes().active_name(), "MainMenu");
}

class FpsTest : public test::AppTest {
protected:
    // One frame of 0.11 s followed by 19 of 1/60 s, a cycle of about 0.43 s, so a sample taken at
    // a later moment can fall on a fast frame.
    static std::vector<double> slow_then_fast() {
        std::vector<double> f(20, 1.0 / 60.0);
        f.front() = 0.11;
        return f;
    }
    // Runs the guard with frames of the given real durations, in turn.
    void run_guard(std::vector<double> frames) {
        ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "Guard", "components": [{"type": "FPSMaintainer"}]}]})"));
        // The 150 frames cover 7.5 s at 0.05 s each, 2.5 s at 1/60 s, and about 3.2 s for the
        // mixed list, which repeats and has 8 slow frames among them.
        for (int i = 0; i < 150; ++i) app().step(frames[static_cast<size_t>(i) % frames.size()]);
    }
};

TEST_F(FpsTest, LowersTheResolutionOnlyWhenBothSamplesAreSlowOnABigDevice) {
    struct Case {
        int memory;
        std::vector<double> frames;
        bool lowered;
    };
    // The first row meets all the conditions, and each later row changes one thing: less memory,
    // fast frames, or a slow first sample only.
    const Case cases[] = {{4096, {0.05}, true},
                          {3500, {0.05}, false},
                          {4096, {1.0 / 60.0}, false},
                          {4096, slow_then_fast(), false}};  // only the first sample lands on a slow frame
    for (const Case& c : cases) {
        SCOPED_TRACE(c.memory);
        device_memory_mb_ = c.memory;
        restart_app();
        run_guard(c.frames);
        // Full screen doubles as the sign that the guard acted, since lowering the resolution also
        // switches it on.
        EXPECT_EQ(app().device().fullscreen(), c.lowered);
        if (c.lowered) {
            EXPECT_EQ(app().device().screen_width(), 1280);
        }
        EXPECT_EQ(obj("Guard"), nullptr);  // removed itself a second later
    }
}

using DontDestroyTest = test::AppTest;

// Drop is the control: its absence shows that the load did clear the old scene, so Keep survived
// because of its component.
TEST_F(DontDestroyTest, KeepsItsObjectAcrossLoads) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "Keep", "components": [{"type": "DontDestroyOnLoad"}]},
                                                {"name": "Drop"}]})"));
    step();
    ASSERT_TRUE(app().scenes().load("MainMenu"));
    step();
    EXPECT_EQ(app().scenes().active_name(), "MainMenu");
    EXPECT_NE(obj("Keep"), nullptr);
    EXPECT_EQ(obj("Drop"), nullptr);
}

}  // namespace
}  // namespace sy

namespace sy {
namespace {

using HubTest = test::AppTest;

// No splash runs here, so the menu finds Initialized unset and has to load the save. The
// unreadable file leads to default values, which the top bar shows as 0 coins and a placeholder
// name.
TEST_F(HubTest, FirstSceneLoadsTheSaveItself) {
    SaveData::Instance().Coins = 0;
    test::write_text(data_.file("SavedGame.json"), "not json");  // recovered, then shown
    ASSERT_TRUE(load_scene("MainMenu"));
    ASSERT_TRUE(step_until([this] { return log_has("Main menu ready"); }, 1.0));
    EXPECT_TRUE(GameManager::Instance().Initialized);
    EXPECT_EQ(obj("Canvas/TopBar/Coins/Value")->get_component<Text>()->text, "0");
    EXPECT_EQ(obj("Canvas/TopBar/Profile/Name")->get_component<Text>()->text, "(NO NAME)");
}

}  // namespace
}  // namespace sy
