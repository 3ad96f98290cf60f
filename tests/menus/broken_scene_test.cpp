// A driving scene whose file cannot be built never strands the player on a loading view: the garage and the
// level grid say so with the card and take a choice again.
#include <nlohmann/json.hpp>

#include "core/level_load_failed.hpp"
#include "menus/vela_player_selection.hpp"
#include "platform/scene/scene_manager.hpp"
#include "tests/menus/menu_support.hpp"
#include "tests/support/content_overlay.hpp"

namespace sy::test {
namespace {

class BrokenDrivingScene : public WithContent<MenuTest> {
protected:
    void SetUp() override {
        WithContent<MenuTest>::SetUp();
        nlohmann::json scene = nlohmann::json::parse(ContentOverlay::shipped("scenes/GamePlay.json"));
        scene["objects"][0]["components"][0]["colour"] = 3;
        use_content({{"scenes/GamePlay.json", scene.dump()}});
        GameManager::Instance().Initialized = true;
        GameManager::Instance().currentGameMode = GameMode::MegaRamp;
    }
    // The card is up, the loading view gone, the player still on `scene`; the back key closes the card.
    void expect_told_and_free(const std::string& scene, const std::string& loading) {
        ASSERT_TRUE(step_until([&] { return LevelLoadFailed::Shown(app()) != nullptr; }, 5.0));
        EXPECT_EQ(LevelLoadFailed::Shown(app())->detail, "scenes/GamePlay.json: Physics");
        EXPECT_EQ(app().scenes().active_name(), scene);
        EXPECT_FALSE(active(loading));
        press_key("Escape");
        step();
        EXPECT_EQ(LevelLoadFailed::Shown(app()), nullptr);
    }
};

TEST_F(BrokenDrivingScene, TheLevelGridSaysSoAndTakesAChoiceAgain) {
    ASSERT_TRUE(load_scene("LevelSelection")) << app().scenes().last_error();
    ASSERT_TRUE(step_until([this] { return !active("Canvas/LoadingScreen"); }, 3.0));
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(click("Canvas/MegaRmapModeLevels/Card/Scroller/1"));
        expect_told_and_free("LevelSelection", "Canvas/LoadingScreen");
    }
}

TEST_F(BrokenDrivingScene, TheGarageSaysSoAndTakesAChoiceAgain) {
    GameManager::Instance().currentGameMode = GameMode::FREE;
    ASSERT_TRUE(load_scene("PlayerSelection")) << app().scenes().last_error();
    ASSERT_TRUE(step_until([this] { return !active("Canvas/LoadingScreen"); }, 3.0));
    step_seconds(0.6);
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        obj("Selection")->get_component<Vela_PlayerSelection>()->Play();
        expect_told_and_free("PlayerSelection", "Canvas/LoadingScreen");
    }
}

}  // namespace
}  // namespace sy::test
