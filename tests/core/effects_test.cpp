/*
 * Drives the UI effects and the unlock helpers through a headless app fixture and checks what a
 * player would see, frame by frame. The effects tests share one JSON scene that EffectsTest loads
 * and steps once; a test then starts an effect, advances the clock with step or step_seconds, and
 * reads back text, colour and active state. Many of them set time_scale to 0 to tell which clock
 * an effect follows: the toast and the fader stop with game time, while the counter and the stars
 * run on. The last test leaves that scene out and plays the EffectsShowcase scene from start to
 * finish.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "core/delayed_counter.hpp"
#include "core/helper.hpp"
#include "core/royal_collecting_controller.hpp"
#include "core/royal_item_displayer.hpp"
#include "core/save_data.hpp"
#include "core/screen_fader.hpp"
#include "core/star_fx_controller.hpp"
#include "core/vela_save_load.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "platform/scene/scene_manager.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

using HelperTest = test::AppTest;

// The level counts are assigned, not raised to a minimum: megarampModeLevel starts at 16 and must
// come down to 15. Reading the save file afterwards shows that the grant reached the disk and not
// just the record in memory.
TEST_F(HelperTest, UnlockEverythingSetsTheCountsExactlyAndSaves) {
    SaveData& r = SaveData::Instance();
    r.megarampModeLevel = 16;
    r.players = {{"Jeep", true}, {"Truck", true}};
    Helper::UnlockEverything();
    EXPECT_EQ(r.megarampModeLevel, 15);
    EXPECT_EQ(r.parkingModeLevel, 20);
    EXPECT_EQ(r.ChallengeModeLevel, 15);
    EXPECT_FALSE(r.players[0].Locked || r.players[1].Locked);
    EXPECT_TRUE(r.RemoveAds);
    const std::string file = test::read_text(Vela_SaveLoad::GetSavePath());
    EXPECT_NE(file.find("\"RemoveAds\": true"), std::string::npos);
    EXPECT_TRUE(log_has("Ads Instance Not Found !"));  // no mediation manager in this scene
}

// Each grant has to write the file by itself. The save from the first grant is deleted before the
// second one, so the last exists check can pass only if RemoveAds saved again.
TEST_F(HelperTest, GrantsAlwaysSave) {
    Helper::UnlockAllPlayers();
    EXPECT_TRUE(std::filesystem::exists(Vela_SaveLoad::GetSavePath()));
    Vela_SaveLoad::DeleteProgress();
    offline_ = true;
    restart_app();
    Helper::RemoveAds();
    EXPECT_TRUE(SaveData::Instance().RemoveAds);
    EXPECT_TRUE(std::filesystem::exists(Vela_SaveLoad::GetSavePath()));
    EXPECT_FALSE(log_has("Ads Instance Not Found !"));  // offline: the banner is left alone
}

// Only some modes count towards the skip. Parking and Parking Jam at level 10 leave it false,
// while GtStuntsModeLevel at 4, the first value past three, turns it on.
TEST_F(HelperTest, CutSceneSkipNeedsAStuntSetPastLevelThree) {
    SaveData& r = SaveData::Instance();
    EXPECT_FALSE(Helper::isShowAdsNow());
    r.parkingModeLevel = 10;
    r.ParkingJamLevel = 10;
    EXPECT_FALSE(Helper::isShowAdsNow());
    r.GtStuntsModeLevel = 4;
    EXPECT_TRUE(Helper::isShowAdsNow());
}

// Two objects share the name Target, one nested under A and one directly under Root. Depth first
// means A's whole subtree is searched before Root's next child, so the tag must be "first" even
// though that object is deeper and inactive. The search also matches the root itself, respects
// case, and returns null for a null root.
TEST_F(HelperTest, FindChildByNameWalksDepthFirstIncludingInactive) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "Root", "children": [
        {"name": "A", "children": [{"name": "Target", "active": false, "tag": "first"}]},
        {"name": "Target", "tag": "second"}]}]})"));
    GameObject* root = obj("Root");
    EXPECT_EQ(Helper::FindChildByName(root, "Root"), root);
    ASSERT_NE(Helper::FindChildByName(root, "Target"), nullptr);
    EXPECT_EQ(Helper::FindChildByName(root, "Target")->tag, "first");
    EXPECT_EQ(Helper::FindChildByName(root, "target"), nullptr);
    EXPECT_EQ(Helper::FindChildByName(nullptr, "Target"), nullptr);
}

// Components refer to each other by full object path, so renaming or moving an object here means
// changing those strings too. The timings are relied on by the tests: the 0.3 star delay gives the
// expected lighting times, and "x" is the prefix of the coin label. The fader has a root canvas of
// its own, separate from the objects it covers.
constexpr const char* kCanvas = R"({"objects": [
  {"name": "Canvas", "layer": "UI", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"name": "Toast", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [800, 90]}, {"type": "Text"}]},
    {"name": "Counter", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "0"},
       {"type": "Animator", "states": [{"name": "Idle"}, {"name": "BLINK", "clip": "Blink", "duration": 0.1, "loop": false, "next": "Idle"}]},
       {"type": "AudioSource", "clip": "tick.wav", "playOnAwake": false},
       {"type": "DelayedCounter", "animator": "Canvas/Counter", "audioSfx": "Canvas/Counter"}]},
    {"name": "Stars", "components": [{"type": "RectTransform"}, {"type": "starFxController", "delay": 0.3,
       "starFX": ["Canvas/Stars/S1", "Canvas/Stars/S2", "Canvas/Stars/S3"]}], "children": [
      {"name": "S1", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"name": "S2", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"name": "S3", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
    {"name": "CoinCounter", "components": [{"type": "RectTransform", "anchoredPosition": [700, 450]},
       {"type": "RoyalItemDisplayer", "_itemDisplay": "Canvas/CoinCounter/Label", "nameItem": "x"}], "children": [
      {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
    {"name": "Pop", "components": [{"type": "RectTransform"}]},
    {"name": "Coins", "components": [{"type": "RoyalCollectingController", "itemPrefab": "FlyingCoin",
       "popPosition": "Canvas/Pop", "itemDisplayer": "Canvas/CoinCounter"}]}]},
  {"name": "FaderCanvas", "layer": "UI", "components": [{"type": "Canvas", "sortingOrder": 100}, {"type": "RectTransform"}], "children": [
    {"name": "Fader", "components": [{"type": "RectTransform"}, {"type": "Image", "color": "#000000"}, {"type": "ScreenFader"}]}]}
]})";

class EffectsTest : public test::AppTest {
protected:
    // The base SetUp must come first, because it makes the app that the scene is loaded into. The
    // single step gives the components one frame before a test body touches them.
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(load_scene_json(kCanvas));
        step();
    }
    // Returns a reference, so a missing object or component has to throw. The ASSERT macros cannot
    // be used here, since they need a function returning void, but gtest reports the exception as
    // a failure of the running test.
    template <class T>
    T& comp(const std::string& path) {
        GameObject* o = obj(path);
        T* c = o ? o->get_component<T>() : nullptr;
        if (!c) throw std::runtime_error("no such component at " + path);
        return *c;
    }
};

TEST_F(EffectsTest, ToastFadesInHoldsAndFadesOut) {
    auto& toast = comp<Text>("Canvas/Toast");
    Helper::ShowMessage(toast, "Not enough coins", Color(1, 0.2f, 0.2f, 0.5f), 2.0f);
    EXPECT_TRUE(obj("Canvas/Toast")->active_self());
    EXPECT_EQ(toast.text, "Not enough coins");
    EXPECT_EQ(toast.color, Color(1, 0.2f, 0.2f, 0.0f));
    step_seconds(0.32);
    EXPECT_FLOAT_EQ(toast.color.a, 1.0f);
    app().time().time_scale = 0.0f;  // game time: a paused game holds the toast
    step_seconds(5.0);
    EXPECT_TRUE(obj("Canvas/Toast")->active_self());
    app().time().time_scale = 1.0f;
    step_seconds(2.2);
    EXPECT_TRUE(obj("Canvas/Toast")->active_self());
    step_seconds(0.15);
    EXPECT_FALSE(obj("Canvas/Toast")->active_self());
}

TEST_F(EffectsTest, FaderIsBlackHalfwayAndClearAtTheEnd) {
    ScreenFader* fader = ScreenFader::Instance();
    ASSERT_NE(fader, nullptr);
    auto& image = comp<Image>("FaderCanvas/Fader");
    EXPECT_FALSE(image.enabled());
    // The starting values of -1 lie outside anything a fade can give, so a callback that never ran
    // fails the checks below. The lambdas capture these locals by reference and run while the 1.1
    // s are being stepped.
    float alpha_at_action = -1.0f;
    double action_time = -1.0;
    bool ended = false;
    fader->FadeInOut(1.0f, 0.0f, [&] { alpha_at_action = image.color.a; action_time = app().time().time; }, [&] { ended = true; });
    EXPECT_TRUE(image.enabled());
    step_seconds(1.1);
    EXPECT_NEAR(alpha_at_action, 1.0f, 0.01f);  // the fade's last frame and the action share a frame
    EXPECT_NEAR(action_time, 0.5, 0.04);
    EXPECT_TRUE(ended);
    EXPECT_FLOAT_EQ(image.color.a, 0.0f);
    EXPECT_FALSE(image.enabled());

    // With game time stopped, 2 s of stepping is four times the fade's length and the alpha must
    // still not move from 0.
    app().time().time_scale = 0.0f;
    fader->FadeIn(0.5f);
    step_seconds(2.0);
    EXPECT_FLOAT_EQ(image.color.a, 0.0f);
}

// The fader outlives a scene load, so the pointer taken before MainMenu must still be the instance
// after it. A second fader arriving with a later scene gives way to the first and takes its whole
// root object along, which is why the check looks for FaderCanvas2 and not just for its child.
TEST_F(EffectsTest, FaderSurvivesLoadsAndDuplicatesRemoveThemselves) {
    ScreenFader* first = ScreenFader::Instance();
    ASSERT_TRUE(app().scenes().load("MainMenu"));
    step();
    EXPECT_EQ(ScreenFader::Instance(), first);
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "FaderCanvas2", "children": [
        {"name": "Fader", "components": [{"type": "Image"}, {"type": "ScreenFader"}]}]}]})", "Again"));
    step();
    EXPECT_EQ(obj("FaderCanvas2"), nullptr);
    EXPECT_EQ(ScreenFader::Instance(), first);
}

// Counting from 0 to 500 in fifty steps moves by 10 each time. The list holds the starting text
// plus fifty changes, hence 51 entries, the second being "10".
TEST_F(EffectsTest, CounterCountsInFiftyStepsInRealTime) {
    auto& counter = comp<DelayedCounter>("Canvas/Counter");
    auto& text = comp<Text>("Canvas/Counter");
    auto& sound = comp<AudioSource>("Canvas/Counter");
    app().time().time_scale = 0.0f;  // keeps counting while paused
    counter.StartCounting(0, 500);
    EXPECT_TRUE(sound.loop);
    std::vector<std::string> shown{text.text};
    // The text is sampled once a frame and recorded only when it changes, so the size check also
    // proves that no two counts fell into the same frame. Six seconds of frames leave room for the
    // routine to finish.
    for (int i = 0; i < 60 * 6; ++i) {
        step();
        if (shown.back() != text.text) shown.push_back(text.text);
    }
    ASSERT_EQ(shown.size(), 51u);
    EXPECT_EQ(shown[1], "10");
    EXPECT_EQ(shown.back(), "500");
    EXPECT_EQ(counter.running_routine_count(), 0);

    struct Case {
        int start, end;
        std::string second;
        int count;
    };
    // A span shorter than fifty still moves by at least 1: from 1 to 30 the texts are 1, 2, 3 and
    // so on, thirty in all. Counting down is not animated: for 40 to 5 the text is already "5"
    // when StartCounting returns, so a single entry is recorded.
    for (const Case& c : {Case{1, 30, "2", 30}, Case{40, 5, "", 1}}) {
        counter.StartCounting(c.start, c.end);
        shown = {text.text};
        for (int i = 0; i < 60 * 5; ++i) {
            step();
            if (shown.back() != text.text) shown.push_back(text.text);
        }
        EXPECT_EQ(static_cast<int>(shown.size()), c.count) << c.start;
        // The downward case has no second entry, and shown[1] would read past the end.
        if (c.count > 1) {
            EXPECT_EQ(shown[1], c.second);
        }
        EXPECT_EQ(shown.back(), std::to_string(c.end));
    }
}

TEST_F(EffectsTest, StarsLightOneAfterAnotherInRealTime) {
    auto& stars = comp<starFxController>("Canvas/Stars");
    app().time().time_scale = 0.0f;
    stars.Play(3);
    EXPECT_TRUE(log_has("Playing Stars 3"));
    EXPECT_FALSE(obj("Canvas/Stars/S1")->active_self());
    std::vector<double> lit_at;
    // Gives up after 90 frames, 1.5 s, so a star that never lights fails the size check instead of
    // hanging the test. The active flags add up to the number lit, and a time is noted when that
    // number grows.
    for (int i = 0; i < 90 && lit_at.size() < 3; ++i) {
        step();
        const int lit = obj("Canvas/Stars/S1")->active_self() + obj("Canvas/Stars/S2")->active_self() +
                        obj("Canvas/Stars/S3")->active_self();
        if (lit > static_cast<int>(lit_at.size())) lit_at.push_back(app().time().unscaled_time);
    }
    ASSERT_EQ(lit_at.size(), 3u);
    // The extra 1/60 is the frame SetUp had already stepped before Play. The tolerance of 0.04
    // allows a little over two frames.
    EXPECT_NEAR(lit_at[0], 0.3 + 1.0 / 60, 0.04);
    EXPECT_NEAR(lit_at[1], 0.6 + 1.0 / 60, 0.04);
    EXPECT_NEAR(lit_at[2], 0.9 + 1.0 / 60, 0.04);
    step_seconds(0.5);
    EXPECT_TRUE(stars.isEnd);

    // Seven delays of 0.3 s would take 2.1 s, so isEnd is expected before a seventh could have
    // passed.
    stars.Play(7);  // more than the row holds
    step_seconds(2.0);
    EXPECT_TRUE(stars.isEnd);
    EXPECT_EQ(starFxController::myStarFxController(), &stars);
}

// The two checks bracket the last arrival between 2.6 s and 3.0 s after the release. The
// displayer's quantity rises as coins land, not when CollectItem is called, so it must still be
// below 10 at the first check.
TEST_F(EffectsTest, TenCoinsArriveInAboutTwoPointEightSeconds) {
    auto* coins = RoyalCollectingController::_instance();
    ASSERT_NE(coins, nullptr);
    auto& counter = comp<RoyalItemDisplayer>("Canvas/CoinCounter");
    coins->CollectItem(10);
    step_seconds(2.6);
    EXPECT_LT(counter._itemQuantity, 10);
    step_seconds(0.4);
    EXPECT_EQ(counter._itemQuantity, 10);
    EXPECT_EQ(comp<Text>("Canvas/CoinCounter/Label").text, "x10");
    EXPECT_EQ(RoyalItemDisplayer::instance(), &counter);
    // In the scene's default mode (arrival removes the coin) nothing is left of the release.
    EXPECT_EQ(obj("Canvas/Pop")->child_count(), 0);
}

TEST_F(EffectsTest, ReleasedCoinsAreRemovedAfterTwoPointTwoSecondsEvenInFlight) {
    auto* coins = RoyalCollectingController::_instance();
    // With this mode a landed coin stays in the scene, which lets the test tell arrival from
    // removal: at 1.2 s it has stopped and is hidden but still a child of Pop, and at 2.3 s it is
    // gone.
    coins->_playSoundMode = RoyalCollectingAnimation::PLAY_SOUND_MODE::None;
    coins->CollectItem(1);
    auto* coin = obj("Canvas/Pop")->child(0)->get_component<RoyalCollectingAnimation>();
    EXPECT_TRUE(coin->_animationRunning);
    step_seconds(1.2);
    EXPECT_FALSE(coin->_animationRunning);
    // This pointer and coin both belong to the released object and must not be used once the child
    // count has dropped to 0. The second release below therefore looks its coin up again.
    const Image* picture = coin->_image.get();
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->enabled());  // hidden on arrival whatever the sound mode
    EXPECT_EQ(obj("Canvas/Pop")->child_count(), 1);
    step_seconds(1.1);
    EXPECT_EQ(obj("Canvas/Pop")->child_count(), 0);

    // A slow flight does not make it: the coin is gone before it lands and is not counted.
    coins->CollectItem(1);
    // The coin exists as soon as CollectItem returns, so its speed can be lowered before it has
    // flown a single frame. The quantity then stays at the 1 left by the first coin.
    obj("Canvas/Pop")->child(0)->get_component<RoyalCollectingAnimation>()->_animationSpeed = 0.5f;
    step_seconds(5.0);
    EXPECT_EQ(comp<RoyalItemDisplayer>("Canvas/CoinCounter")._itemQuantity, 1);
}

using EffectsScreenTest = test::AppTest;

// The effects screen plays a level end on its own: three stars, the reward counted to 500, ten coins in the
// counter, then the toast; its back button returns to the hub.
TEST_F(EffectsScreenTest, PlaysALevelEndByItselfAndGoesBack) {
    // This fixture is the plain AppTest, so the paths below belong to the EffectsShowcase scene
    // and not to kCanvas. After 4.5 s the stars, the count and the coins must be finished while
    // the toast is still up.
    ASSERT_TRUE(load_scene("EffectsShowcase"));
    step_seconds(4.5);
    for (const char* star : {"Canvas/Result/Stars/S1", "Canvas/Result/Stars/S2", "Canvas/Result/Stars/S3"})
        EXPECT_TRUE(obj(star)->active_self()) << star;
    EXPECT_EQ(obj("Canvas/Result/Reward")->get_component<Text>()->text, "500");
    EXPECT_EQ(obj("Canvas/TopBar/CoinCounter/Count")->get_component<Text>()->text, "10");
    EXPECT_TRUE(obj("Canvas/Toast")->active_self());
    EXPECT_EQ(log().count_level(LogLevel::Warning), 0);
    ASSERT_TRUE(click("Canvas/TopBar/Back"));
    step();
    EXPECT_EQ(app().scenes().active_name(), "MainMenu");
}

}  // namespace
}  // namespace sy
