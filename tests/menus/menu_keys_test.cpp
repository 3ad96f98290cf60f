// The garage's carousel and the level grid with the arrows alone: the focus reaches the carousel's arrows
// and turns the stand, and walks the grid's open tiles.
#include "menus/vela_player_selection.hpp"

#include "core/vela_save_load.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_focus.hpp"
#include "tests/menus/menu_support.hpp"

namespace sy::test {
namespace {

class MenuKeysTest : public MenuTest {
protected:
    std::string focused() {
        Selectable* s = app().system<UiFocus>().focused();
        return s ? s->game_object().path() : "";
    }
    // Presses `key` until the focus is on `path` (at most `tries` times).
    bool walk_to(const std::string& key, const std::string& path, int tries = 6) {
        for (int i = 0; i < tries && focused() != path; ++i) press_key(key);
        return focused() == path;
    }
};

TEST_F(MenuKeysTest, TheGarageCarouselTurnsWithTheArrowsAndEnter) {
    ASSERT_TRUE(load_scene("PlayerSelection")) << app().scenes().last_error();
    ASSERT_TRUE(step_until([this] { return !active("Canvas/LoadingScreen"); }, 3.0));
    step_seconds(0.6);
    auto& garage = *obj("Selection")->get_component<Vela_PlayerSelection>();
    EXPECT_EQ(focused(), "Canvas/Play");
    press_key("Right");  // shows the focus
    ASSERT_TRUE(walk_to("Right", "Canvas/Next")) << "focused: " << focused();
    const int before = garage.current;
    press_key("Return");
    EXPECT_EQ(garage.current, before + 1);
    ASSERT_TRUE(walk_to("Left", "Canvas/Prev", 8)) << "focused: " << focused();
    press_key("Return");
    EXPECT_EQ(garage.current, before);
}

TEST_F(MenuKeysTest, TheLevelGridOpensOnTheFurthestLevelAndTheArrowsWalkItsTiles) {
    SaveData::Instance().megarampModeLevel = 3;
    Vela_SaveLoad::SaveProgress();
    GameManager::Instance().Initialized = true;
    GameManager::Instance().currentGameMode = GameMode::MegaRamp;
    ASSERT_TRUE(load_scene("LevelSelection")) << app().scenes().last_error();
    const std::string grid = "Canvas/MegaRmapModeLevels/Card/Scroller/";
    ASSERT_TRUE(step_until([&] { return focused() == grid + "3"; }, 5.0)) << "focused: " << focused();
    press_key("Left");  // shows the focus
    press_key("Left");
    EXPECT_EQ(focused(), grid + "2");
    press_key("Right");
    press_key("Right");
    EXPECT_EQ(focused(), grid + "3") << "a locked tile takes no focus: " << focused();
}

}  // namespace
}  // namespace sy::test
