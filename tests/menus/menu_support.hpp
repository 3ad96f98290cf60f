#pragma once
// The menu scenes as shipped, started headless in a fresh data folder.
#include <string>

#include <nlohmann/json.hpp>

#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {

class MenuTest : public AppTest {
protected:
    // Loads the hub and runs its start sequence.
    void open_hub() {
        ASSERT_TRUE(load_scene("MainMenu")) << app().scenes().last_error();
        ASSERT_TRUE(step_until([this] { return log_has("Main menu ready"); }, 2.0));
    }
    std::string text_of(const std::string& path) {
        GameObject* o = obj(path);
        if (!o) return "<no object " + path + ">";
        Text* t = o->get_component<Text>();
        return t ? t->text : "<no text at " + path + ">";
    }
    bool active(const std::string& path) {
        GameObject* o = obj(path);
        return o && o->active_in_hierarchy();
    }
    bool interactable(const std::string& path) {
        GameObject* o = obj(path);
        Button* b = o ? o->get_component<Button>() : nullptr;
        return b && b->is_interactable();
    }
    // The save file as the next launch will read it.
    nlohmann::json saved() { return nlohmann::json::parse(read_text(data_.file("SavedGame.json"))); }
};

}  // namespace sy::test
