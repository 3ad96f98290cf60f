// A Clear Lot level that cannot be played is refused with one message naming the file, the level and the
// field, and the player who chose Clear Lot on the hub is told so and stays on the hub, which answers again;
// not an endless loading view.
#include <nlohmann/json.hpp>

#include "core/level_load_failed.hpp"
#include "menus/vela_main_menu.hpp"
#include "platform/input/input.hpp"
#include "tests/clearlot/clearlot_support.hpp"
#include "tests/support/content_overlay.hpp"

namespace sy::test {
namespace {

class ClearLotBrokenLevel : public WithContent<ClearLotTest> {
protected:
    // The shipped scene with one edit to level `number`'s root object.
    void break_level(int number, const std::function<void(nlohmann::json&)>& edit) {
        nlohmann::json scene = nlohmann::json::parse(ContentOverlay::shipped("scenes/ClearLot.json"));
        for (auto& o : scene["objects"])
            if (o["name"] == "Levels") edit(o["children"][static_cast<size_t>(number - 1)]);
        use_content({{"scenes/ClearLot.json", scene.dump()}});
    }
    static nlohmann::json& child(nlohmann::json& o, const std::string& name) {
        for (auto& c : o["children"])
            if (c["name"] == name) return c;
        throw std::runtime_error("no child " + name);
    }
};

TEST_F(ClearLotBrokenLevel, TheHubSaysSoAndStaysAlive) {
    struct Case {
        const char* what;
        int level;
        std::function<void(nlohmann::json&)> edit;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"an unknown field", 3, [](nlohmann::json& l) { l["components"][0]["colour"] = 3; },
         "scenes/ClearLot.json: Levels/Level 3: ClearLotLevel.colour: unknown field"},
        {"a traffic car on a queue car", 1,
         [](nlohmann::json& l) { child(child(l, "Traffic"), "Traffic0")["position"] = child(child(l, "Cars"), "Car0")["position"]; },
         "scenes/ClearLot.json: Levels/Level 1: ClearLotLevel.lotCars: queue car 0 (Car0) stands where the traffic car Traffic0 is"},
    };
    for (const Case& c : cases) {
        break_level(c.level, c.edit);
        GameManager::Instance().Initialized = true;
        ASSERT_TRUE(load_scene("MainMenu")) << app().scenes().last_error();
        step_seconds(1.0);
        auto* menu = obj("Menu")->get_component<Vela_MainMenu>();
        menu->selectMode(1);
        ASSERT_TRUE(step_until([&] { return LevelLoadFailed::Shown(app()) != nullptr; }, 5.0)) << c.what;
        EXPECT_EQ(log().count(c.message), 1) << c.what;
        EXPECT_EQ(LevelLoadFailed::Shown(app())->detail, "scenes/ClearLot.json: Levels/Level " + std::to_string(c.level)) << c.what;
        EXPECT_EQ(app().scenes().active_name(), "MainMenu");
        EXPECT_FALSE(obj("Canvas/LoadingScreen")->active_in_hierarchy()) << c.what;
        // The back key closes the card, and the hub takes a choice again.
        press_key("Escape");
        step();
        EXPECT_EQ(LevelLoadFailed::Shown(app()), nullptr) << c.what;
        menu->selectMode(1);
        ASSERT_TRUE(step_until([&] { return LevelLoadFailed::Shown(app()) != nullptr; }, 5.0)) << "a second try is refused the same way";
    }
}

}  // namespace
}  // namespace sy::test
