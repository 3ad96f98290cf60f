// The mode panel's locks as shipped: the configured rules, career progress, reward videos counted down and
// kept across launches, and the watch button going through the real ad stand-ins.
#include "menus/mode_selection.hpp"

#include "ads/my_ads_manager.hpp"
#include "platform/services/ad_networks.hpp"
#include "platform/services/ad_overlay.hpp"
#include "tests/menus/menu_support.hpp"

namespace sy::test {
namespace {

constexpr const char* kModes = "Canvas/ModePanel/Card/Modes/";
// Builds a tile's path from its button number, which differs from the mode's place in the saved
// list. Mode7 is entry 4 (Parking), Mode6 is entry 3 and Mode4 is entry 1, so the constants of
// ModePanelTest must not be passed here.
std::string mode(int button) { return std::string(kModes) + "Mode" + std::to_string(button); }

// The tests drive ModeSelection in two ways: through clicks on tiles, addressed by button number,
// and through direct calls that take the list index. They then compare the labels on screen with
// the save file.
class ModePanelTest : public MenuTest {
protected:
    // A failed ASSERT in here leaves only this helper, and the calling test goes on. The step
    // after the click gives the panel a frame before it is checked.
    void open_panel() {
        open_hub();
        ASSERT_TRUE(click("Canvas/Play"));
        step();
        ASSERT_TRUE(active("Canvas/ModePanel"));
    }
    // Looked up anew on each call, since restart_app and scene loads replace the object. The
    // panel's scene must be loaded, as the result is dereferenced unchecked.
    ModeSelection& panel() { return *obj("Canvas/ModePanel")->get_component<ModeSelection>(); }
    // Index of a mode in the panel's list (its grid position).
    static constexpr int kParking = 4;  // two videos
    static constexpr int kGtStunts = 1;  // career level 3, or two videos
    static constexpr int kMultiplayer = 3;  // career level 4, or three videos
};

// The fresh data folder holds no career progress and no video has been watched, so what shows here
// is the configured state alone.
TEST_F(ModePanelTest, ANewPlayerSeesTheConfiguredLocksAndTheyAreSaved) {
    open_panel();
    for (int open : {0, 1, 2, 3}) {
        EXPECT_TRUE(interactable(mode(open))) << open;
        EXPECT_FALSE(active(mode(open) + "/Lock")) << open;
    }
    for (int locked : {4, 5, 6, 7}) {
        EXPECT_FALSE(interactable(mode(locked))) << locked;
        EXPECT_TRUE(active(mode(locked) + "/Lock")) << locked;
    }
    EXPECT_EQ(text_of(mode(4) + "/Lock/Description"), "Unlocks after\n level 3 of\nCareer Mode");
    EXPECT_EQ(text_of(mode(6) + "/Lock/Description"), "Unlocks after\n level 4 of\nCareer Mode");
    EXPECT_EQ(text_of(mode(4) + "/Watch/Label"), "WATCH <color=red>2</color> VIDEOS\nTO UNLOCK");
    EXPECT_EQ(text_of(mode(5) + "/Watch/Label"), "WATCH <color=red>3</color> VIDEOS\nTO UNLOCK");
    EXPECT_EQ(text_of(mode(6) + "/Watch/Label"), "WATCH <color=red>3</color> VIDEOS\nTO UNLOCK");

    // No video has been counted yet, so the list must already be in the file by the time the panel
    // is open. It is copied out because saved() returns a temporary.
    const auto modes = saved()["gameModes"];
    // Has to be an ASSERT: indexing a const JSON array past its end is undefined.
    ASSERT_EQ(modes.size(), 8u);
    EXPECT_EQ(modes[0]["modeName"], "MegaRamp");
    EXPECT_EQ(modes[kParking]["modeName"], "Parking");
    EXPECT_EQ(modes[kParking]["isLocked"], true);
    EXPECT_EQ(modes[kParking]["rewardedVideosToWatch"], 2);
    EXPECT_EQ(modes[kMultiplayer]["rewardedVideosToWatch"], 3);
    EXPECT_EQ(modes[5]["rewardedVideosToWatch"], 0);  // Clear Lot: open, no videos
}

TEST_F(ModePanelTest, CareerProgressOpensTheModesItReaches) {
    // The level is planted before the hub loads, together with Initialized, and the panel must
    // still find it when it opens.
    SaveData::Instance().megarampModeLevel = 4;
    GameManager::Instance().Initialized = true;
    open_panel();
    // The required level itself is enough. Level 4 opens the tiles asking for 3 and 4 but not the
    // one asking for 5, which opens below when the level becomes exactly 5.
    EXPECT_TRUE(interactable(mode(4)));   // level 3
    EXPECT_FALSE(interactable(mode(5)));  // level 5
    EXPECT_TRUE(interactable(mode(6)));   // level 4: the races
    EXPECT_FALSE(active(mode(4) + "/Watch"));
    EXPECT_EQ(text_of(mode(4) + "/Lock/Description"), "");
    SaveData::Instance().megarampModeLevel = 5;
    // The level changed while the panel was open, so the locks have to be worked out again by
    // hand.
    panel().CheckGameModesLockStatus();
    EXPECT_TRUE(interactable(mode(5)));
}

// The races open by reward videos too, as the other locked modes do (career level 4 is above).
TEST_F(ModePanelTest, MultiplayerOpensAfterThreeVideos) {
    // Level 3 is one short of the 4 this mode asks for, so the career rule cannot open it and only
    // the videos can.
    SaveData::Instance().megarampModeLevel = 3;
    GameManager::Instance().Initialized = true;
    open_panel();
    EXPECT_FALSE(interactable(mode(6)));
    // Two of three videos leave one to watch: the tile stays locked and its label changes to the
    // singular VIDEO.
    for (int i = 0; i < 2; ++i) panel().ConsumeRewardedVideoForMode(kMultiplayer);
    EXPECT_FALSE(interactable(mode(6)));
    EXPECT_EQ(text_of(mode(6) + "/Watch/Label"), "WATCH <color=red>1</color> VIDEO\nTO UNLOCK");
    panel().ConsumeRewardedVideoForMode(kMultiplayer);
    EXPECT_TRUE(interactable(mode(6)));
    EXPECT_EQ(saved()["gameModes"][kMultiplayer]["isLocked"], false);
}

// A locked tile still shows its mode's name and icon, and a tap on it says how to open the mode; an open
// tile's tap selects the mode as before.
TEST_F(ModePanelTest, ATapOnALockedTileSaysHowToOpenIt) {
    open_panel();
    for (int locked : {4, 5, 6, 7}) {
        EXPECT_TRUE(active(mode(locked) + "/Icon")) << locked;
        EXPECT_TRUE(active(mode(locked) + "/Name")) << locked;
        EXPECT_FALSE(text_of(mode(locked) + "/Name").empty()) << locked;
    }
    const std::string hint = "Canvas/ModePanel/Card/Hint";
    EXPECT_FALSE(active(hint));
    // The tap goes to the Lock child, because the tile's own button is not interactable while
    // locked.
    ASSERT_TRUE(click(mode(6) + "/Lock"));
    step();
    EXPECT_TRUE(active(hint));
    EXPECT_EQ(text_of(hint + "/Text"), "To open MULTIPLAYER: reach level 4 of Career Mode or watch 3 videos.");
    // A second tap while the hint is up replaces its text. Parking has no career rule, so its hint
    // speaks of videos only.
    ASSERT_TRUE(click(mode(7) + "/Lock"));
    step();
    EXPECT_EQ(text_of(hint + "/Text"), "To open PARKING: watch 2 videos.");
    // The hint must go away by itself within 3.5 s of the last tap.
    step_seconds(3.5);
    EXPECT_FALSE(active(hint));
    EXPECT_TRUE(active("Canvas/ModePanel")) << "the tap on a lock selects nothing";
}

TEST_F(ModePanelTest, VideoProgressAndUnlocksSurviveARestart) {
    open_panel();
    panel().ConsumeRewardedVideoForMode(kParking);
    EXPECT_EQ(text_of(mode(7) + "/Watch/Label"), "WATCH <color=red>1</color> VIDEO\nTO UNLOCK");
    EXPECT_EQ(saved()["gameModes"][kParking]["rewardedVideosToWatch"], 1);

    // The new launch shares only the data folder with the old one, so the remaining count of 1 can
    // come from nowhere but the save file.
    restart_app();
    open_panel();
    EXPECT_EQ(text_of(mode(7) + "/Watch/Label"), "WATCH <color=red>1</color> VIDEO\nTO UNLOCK");
    EXPECT_FALSE(interactable(mode(7)));
    panel().ConsumeRewardedVideoForMode(kParking);
    EXPECT_TRUE(interactable(mode(7)));
    EXPECT_FALSE(active(mode(7) + "/Watch"));

    // A video for a mode that is already open changes nothing and writes nothing.
    const std::string before = read_text(data_.file("SavedGame.json"));
    panel().ConsumeRewardedVideoForMode(kParking);
    // Entry 0 is MegaRamp, which is open from the start, while Parking was just opened by videos;
    // both kinds of open mode must ignore the call.
    panel().ConsumeRewardedVideoForMode(0);
    EXPECT_EQ(read_text(data_.file("SavedGame.json")), before);

    restart_app();
    open_panel();
    EXPECT_TRUE(interactable(mode(7)));
    EXPECT_FALSE(active(mode(7) + "/Lock"));
    EXPECT_EQ(saved()["gameModes"][kParking]["isLocked"], false);
}

TEST_F(ModePanelTest, ASaveFromAnotherPanelLayoutDoesNotMoveProgressBetweenModes) {
    // A saved entry counts only if its name matches the mode at the same position. Entry 1 says
    // Parking where the panel has GT_STUNTS, so it is ignored and Mode4 stays locked. Entry 2
    // matches, so its one remaining video shows on Mode5. The names must be spelled exactly as the
    // panel has them.
    SaveData::Instance().gameModes = std::vector<ModeSelectionSaveableAttributes>{
        {"MegaRamp", false, 0}, {"Parking", false, 0}, {"Challege", true, 1}};
    GameManager::Instance().Initialized = true;
    open_panel();
    EXPECT_FALSE(interactable(mode(4))) << "entry 1 is GT_STUNTS here; the saved Parking entry is not its own";
    EXPECT_EQ(text_of(mode(5) + "/Watch/Label"), "WATCH <color=red>1</color> VIDEO\nTO UNLOCK");
}

// The watch buttons through the ad stand-ins, started the way a launch starts them.
class ModeVideoTest : public ModePanelTest {
protected:
    // The ad settings are written after the base set-up and before the restart, so that the app
    // launched next starts with them. The ad objects are then given 10 s to initialise and load,
    // and the set-up insists on a loaded video.
    void SetUp() override {
        ModePanelTest::SetUp();
        write_text(data_.file("ad_sandbox.json"),
                   R"({"latency": 0.3, "init_latency": 0.2, "duration": 1.0, "Admob": {"app_open": {"fill": 0.0}}})");
        restart_app();
        ASSERT_TRUE(load_scene_json(R"({"objects": [{"prefab": "AdsManager"},
            {"name": "RemoteConfig", "components": [{"type": "AdsRemoteConfigManager"}, {"type": "DontDestroyOnLoad"}]}]})"));
        step_seconds(10);
        ASSERT_NE(MyAdsManager::Instance(), nullptr);
        ASSERT_TRUE(MyAdsManager::Instance()->IsRewardedVideoesAvailable());
    }
    // Null while no ad is up. Ask again after each step instead of keeping the pointer, as closing
    // the ad ends the overlay.
    AdOverlay* overlay() { return app().system<AdNetworks>().overlay(); }
};

// Parking asks for two videos. One counted video leaves 1, while a double count would leave 0 and
// open the mode.
TEST_F(ModeVideoTest, ADoubleTapShowsOneVideoAndCountsOne) {
    open_panel();
    const std::string watch = mode(7) + "/Watch";
    ASSERT_TRUE(step_until([&] { return interactable(watch); }, 3.0)) << "the watch button never came live";
    ASSERT_TRUE(click(watch));
    ASSERT_TRUE(click(watch));
    ASSERT_TRUE(step_until([&] { return overlay() != nullptr; }, 5.0));
    // Closing before watched() turns true would count as an early close and earn no reward.
    ASSERT_TRUE(step_until([&] { return overlay()->watched(); }, 5.0));
    ASSERT_TRUE(click("AdOverlay/Panel/Close"));
    // Long enough for a second video to appear if the second tap had queued one.
    step_seconds(2.0);
    EXPECT_EQ(overlay(), nullptr) << "a second video was asked for";
    EXPECT_EQ(saved()["gameModes"][kParking]["rewardedVideosToWatch"], 1);
    EXPECT_EQ(text_of(watch + "/Label"), "WATCH <color=red>1</color> VIDEO\nTO UNLOCK");
}

}  // namespace
}  // namespace sy::test
