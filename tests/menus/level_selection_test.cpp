// The level grids as shipped: which levels open, which show the passed and the next pictures, the session's
// level counts, the button order and where a level leads.
#include "menus/vela_level_selection.hpp"

#include "core/best_times.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/image.hpp"
#include "tests/menus/menu_support.hpp"

namespace sy::test {
namespace {

// Opens the level selection scene in a given mode and with given progress, then reads the outcome
// from the tiles: whether they can be pressed, their lock, picture, time and medal. The mode and
// the chosen environment travel in GameManager and the progress in SaveData, so both must be
// written before the scene loads. Tests that go through several modes restart the app in between
// and write their progress again. The later tests click through to the next scene and step frames
// until it is active.
class LevelGridTest : public MenuTest {
protected:
    // The mode is written first because the scene picks its panel by it. A failed ASSERT in here
    // leaves only this helper; the calling test runs on.
    void open_grid(GameMode mode) {
        GameManager::Instance().currentGameMode = mode;
        GameManager::Instance().Initialized = true;
        ASSERT_TRUE(load_scene("LevelSelection")) << app().scenes().last_error();
        ASSERT_TRUE(step_until([this] { return !active("Canvas/LoadingScreen"); }, 3.0));
    }
    // The number is the name of the tile's object and counts from 1. Ask picture() only about
    // tiles that exist, since it goes straight to the image of the object found.
    std::string tile(const std::string& panel, int n) { return "Canvas/" + panel + "/Card/Scroller/" + std::to_string(n); }
    std::string picture(const std::string& panel, int n) { return obj(tile(panel, n))->get_component<Image>()->sprite; }
};

constexpr const char* kPlayed = "textures/menus/tile_played.png";
constexpr const char* kNext = "textures/menus/tile_next.png";
constexpr const char* kOpen = "textures/menus/tile_open.png";

TEST_F(LevelGridTest, OpensReachedLevelsAndMarksPassedAndNext) {
    // The progress values cover the edges: 1 is the first level only, 15 the last level reached
    // but not passed, and 16 one beyond it, which leaves every tile passed. Time trial shares the
    // career's panel.
    struct Case {
        GameMode mode;
        const char* panel;
        int progress;
        int levels;
        const char* title;
    } cases[] = {{GameMode::MegaRamp, "MegaRmapModeLevels", 1, 15, "CAREER"}, {GameMode::GT_STUNTS, "gtStuntModeLevels", 4, 15, "GT STUNTS"},
                 {GameMode::Challege, "challegeClimbModeLevels", 15, 15, "CHALLENGE"}, {GameMode::Hard, "hardModeLevels", 16, 15, "MULTIPLAYER"},
                 {GameMode::Parking, "parkingModeLevels", 7, 20, "PARKING"}, {GameMode::TIME_TRIAL, "MegaRmapModeLevels", 5, 15, "TIME TRIAL"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        restart_app();
        SaveData& r = SaveData::Instance();
        // One value goes into all five counters, so a case need not say which of them its grid
        // reads.
        r.megarampModeLevel = r.GtStuntsModeLevel = r.ChallengeModeLevel = r.HardModeLevel = r.parkingModeLevel = c.progress;
        open_grid(c.mode);
        EXPECT_TRUE(active("Canvas/" + std::string(c.panel)));
        EXPECT_EQ(text_of("Canvas/" + std::string(c.panel) + "/Card/Header/Label"), c.title) << "the grid says which mode it is";
        for (const char* other : {"MegaRmapModeLevels", "gtStuntModeLevels", "challegeClimbModeLevels", "hardModeLevels", "parkingModeLevels"})
            if (std::string(other) != c.panel) EXPECT_FALSE(active(std::string("Canvas/") + other)) << other;
        EXPECT_EQ(obj(tile(c.panel, c.levels + 1)), nullptr);
        for (int n = 1; n <= c.levels; ++n) {
            SCOPED_TRACE(n);
            const bool open = n <= c.progress;
            EXPECT_EQ(interactable(tile(c.panel, n)), open);
            EXPECT_EQ(active(tile(c.panel, n) + "/Lock"), !open);
            EXPECT_EQ(text_of(tile(c.panel, n) + "/LevelNo"), std::to_string(n));
            // With progress 4, levels 1 to 3 show the played picture, 4 the open one and 5 the
            // next one although it is still locked; 6 to 15 are locked too but keep the open
            // picture. With progress 15 no tile is left to be the next.
            const char* want = n < c.progress ? kPlayed : (n == c.progress + 1 ? kNext : kOpen);
            EXPECT_EQ(picture(c.panel, n), want);
        }
    }
    EXPECT_EQ(GameManager::totalParkingLevelsCount(), 20);
}

// Open tiles show their best time and its medal against the par stored with the level (career tracks 1
// and 2: 13.4 s and 21.1 s); a locked tile shows none, and a time trial's bests are its own, not the career's.
TEST_F(LevelGridTest, OpenTilesShowTheirBestTimeAndMedal) {
    // The file must be there before the grid opens. Level 1's 13.0 s beats its par of 13.4 s for
    // gold, level 2's 24.0 s is over 21.1 s yet still earns silver, and level 3's 200 s shows as 3
    // minutes 20 without a medal. Level 5 has a time but lies beyond progress 4, so its tile stays
    // blank.
    write_text(data_.file("BestTimes.json"), R"({"format": "BestTimes", "version": 1, "times": {
        "MegaRamp/1": 13.0, "MegaRamp/2": 24.0, "MegaRamp/3": 200.0, "MegaRamp/5": 30.0, "TIME_TRIAL/2": 61.25}})");
    SaveData::Instance().megarampModeLevel = 4;
    open_grid(GameMode::MegaRamp);
    const std::string panel = "MegaRmapModeLevels";
    const struct {
        int level;
        const char* time;
        std::optional<BestTimes::Medal> medal;
    } cases[] = {{1, "00:13.00", BestTimes::Medal::Gold}, {2, "00:24.00", BestTimes::Medal::Silver},
                 {3, "03:20.00", std::nullopt},            {4, "", std::nullopt}, {5, "", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(text_of(tile(panel, c.level) + "/BestTime"), c.time);
        EXPECT_EQ(active(tile(panel, c.level) + "/Medal"), c.medal.has_value());
        if (c.medal) {
            EXPECT_EQ(obj(tile(panel, c.level) + "/Medal")->get_component<Image>()->color, BestTimes::MedalColor(*c.medal));
        }
    }

    restart_app();
    SaveData::Instance().megarampModeLevel = 4;
    open_grid(GameMode::TIME_TRIAL);
    // Blank although the file has 13.0 s for the career's level 1; the 61.25 s stored for time
    // trial's level 2 reads as 1 minute and 1.25 seconds.
    EXPECT_EQ(text_of(tile(panel, 1) + "/BestTime"), "");
    EXPECT_EQ(text_of(tile(panel, 2) + "/BestTime"), "01:01.25");
    EXPECT_FALSE(active(tile(panel, 2) + "/Medal")) << "61 s is far over track 2's par";
    EXPECT_FALSE(log_has("BestTimes.json"));
}

TEST_F(LevelGridTest, TheSessionLearnsTheSetsLevelCount) {
    // A wrong count is planted first, so the 15 below can only come from opening the grid.
    GameManager::totalGtStuntLevelsCount() = 3;
    open_grid(GameMode::GT_STUNTS);
    EXPECT_EQ(GameManager::totalGtStuntLevelsCount(), 15);
}

TEST_F(LevelGridTest, ButtonsAreOrderedByTheNumberInTheirNames) {
    GameManager::Instance().currentGameMode = GameMode::MegaRamp;
    GameManager::Instance().Initialized = true;
    SaveData::Instance().megarampModeLevel = 2;
    const std::string button = R"({"components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]})";
    // Splices a name into the shared button text: substr(1) drops its opening brace, because the
    // new text before it already brings one, as in {"name": "10","components": ...}.
    auto named = [&](const char* n) { return std::string(R"({"name": ")") + n + "\"," + button.substr(1); };
    // The buttons stand in the order 10, 2, 1. Sorting the names as text would give 1, 10, 2, so
    // only a comparison by number passes.
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"name": "Scroller", "components": [{"type": "RectTransform"}], "children": [)" + named("10") + "," + named("2") + "," +
                                named("1") + R"(]}]},
        {"name": "Levels", "components": [{"type": "Vela_LevelSelection", "MegaRmapModeLevelsScroller": "Canvas/Scroller",
                                            "MegaRmapModePlayableLevels": 10}]}]})"));
    step_seconds(1.5);
    auto* grid = obj("Levels")->get_component<Vela_LevelSelection>();
    ASSERT_EQ(grid->LevelButtons.size(), 3u);
    EXPECT_EQ(grid->LevelButtons[0]->game_object().name, "1");
    EXPECT_EQ(grid->LevelButtons[1]->game_object().name, "2");
    EXPECT_EQ(grid->LevelButtons[2]->game_object().name, "10");
    EXPECT_TRUE(grid->LevelButtons[1]->is_interactable());
    EXPECT_FALSE(grid->LevelButtons[2]->is_interactable());
}

TEST_F(LevelGridTest, ALevelStartsItsDrivingSceneOrSaysComingSoon) {
    for (GameMode mode : {GameMode::MegaRamp, GameMode::Parking, GameMode::TIME_TRIAL}) {
        restart_app();
        open_grid(mode);
        const std::string panel = mode == GameMode::Parking ? "parkingModeLevels" : "MegaRmapModeLevels";
        const std::string scene = mode == GameMode::Parking ? "ParkingMode" : "GamePlay";
        ASSERT_TRUE(click(tile(panel, 1)));
        if (!app().scenes().exists(scene)) {
            EXPECT_EQ(text_of("Canvas/Toast"), "Coming soon!");
            // The extra second gives a load started by mistake time to show itself before the
            // scene name is checked.
            step_seconds(1.0);
            EXPECT_EQ(app().scenes().active_name(), "LevelSelection");
            continue;
        }
        EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
        EXPECT_TRUE(active("Canvas/LoadingScreen"));
        ASSERT_TRUE(step_until([&] { return app().scenes().active_name() == scene; }, 3.0));
    }
}

// The environment row is on the way into a stunt level: it opens with the mode's progress, highlights the
// choice, and the level then plays in that world; parking's lots bring their own surroundings.
TEST_F(LevelGridTest, TheEnvironmentChosenOnTheGridIsTheOneTheLevelPlaysIn) {
    SaveData::Instance().GtStuntsModeLevel = 3;
    // The choice outlives a change of mode, so the grid has to check it against this mode's own
    // progress. At level 3 Night is open but Mountains, which needs level 4 passed, is not, and
    // the world carried over falls back to Sunny.
    GameManager::Instance().currentSelectedEnvironment = EnvironmentEnum::DESSERT;  // chosen in another mode
    open_grid(GameMode::GT_STUNTS);
    ASSERT_TRUE(active("Canvas/Environments"));
    EXPECT_EQ(GameManager::Instance().currentSelectedEnvironment, EnvironmentEnum::SUNNY) << "a world this mode has not opened";
    EXPECT_TRUE(active("Canvas/Environments/Sunny/Selected"));
    EXPECT_TRUE(interactable("Canvas/Environments/Night"));
    EXPECT_FALSE(interactable("Canvas/Environments/Mountains"));
    EXPECT_EQ(text_of("Canvas/Environments/Mountains/TextInfo"), "Unlock after Level 4");
    ASSERT_TRUE(click("Canvas/Environments/Night"));
    EXPECT_EQ(GameManager::Instance().currentSelectedEnvironment, EnvironmentEnum::NIGHT);
    EXPECT_TRUE(active("Canvas/Environments/Night/Selected"));
    EXPECT_FALSE(active("Canvas/Environments/Sunny/Selected"));
    ASSERT_TRUE(click(tile("gtStuntModeLevels", 2)));
    ASSERT_TRUE(step_until([&] { return app().scenes().active_name() == "GamePlay"; }, 3.0));
    step(2);
    EXPECT_TRUE(obj("Environments/Night/Dressing")->active_self());
    EXPECT_FALSE(obj("Environments/Sunny/Dressing")->active_self());

    restart_app();
    open_grid(GameMode::Parking);
    EXPECT_FALSE(active("Canvas/Environments"));
}

TEST_F(LevelGridTest, BackReturnsToTheGarage) {
    open_grid(GameMode::MegaRamp);
    ASSERT_TRUE(click("Canvas/TopBar/Back"));
    // The change of scene takes some frames, so the test steps until it is done, for at most 3
    // seconds.
    ASSERT_TRUE(step_until([&] { return app().scenes().active_name() == "PlayerSelection"; }, 3.0));
}

}  // namespace
}  // namespace sy::test
