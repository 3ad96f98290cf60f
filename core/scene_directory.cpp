#include "core/scene_directory.hpp"

#include "ads/analytics_logger.hpp"

#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"

namespace sy {

void SceneDirectory::start() {
    if (!GameManager::Instance().Initialized) {
        Vela_SaveLoad::LoadProgress();
        GameManager::Instance().Initialized = true;
    }
    refresh_texts();

    const std::vector<Entry> all = {
        {"Driving", "PlayerSelection", "PlayerSelection", false},
        {"Levels", "LevelSelection", "LevelSelection", false},
        {"Stunt Track", "GamePlay", "GamePlay", false},
        {"Parking", "ParkingMode", "ParkingMode", false},
        {"Parking Jam", "ParkingJam", "DummyPortrait", true},
        {"Clear Lot", "ClearLot", "ClearLot", false},
        {"Draw Line", "DrawLine", "DrawLine", false},
        {"Car 2D", "Car2dGame", "Car2dGame", false},
        {"Turn Screen", "DummyPortrait", "DummyPortrait", false},
        {"Splash", "SplashScreen", "SplashScreen", false},
    };
    std::vector<Entry> present;
    for (const auto& e : all)
        if (app().scenes().exists(e.scene) && app().scenes().exists(e.load)) present.push_back(e);
    if (GameObject* area = buttonArea.get())
        for (size_t i = 0; i < present.size(); ++i) add_button(*area, present[i], static_cast<int>(i), static_cast<int>(present.size()));
    AnalyticsLogger::Event("main_menu_started", "main_menu_started", "started");
    app().log().log("Main menu ready with " + std::to_string(present.size()) + " scenes, " +
                    std::to_string(SaveData::Instance().Coins) + " coins");
}

void SceneDirectory::update() { refresh_texts(); }

void SceneDirectory::refresh_texts() {
    const SaveData& r = SaveData::Instance();
    if (r.Coins != shown_coins_) {
        shown_coins_ = r.Coins;
        if (Text* t = coinsText.get()) t->set_text(std::to_string(r.Coins));
    }
    if (r.playerName != shown_name_) {
        shown_name_ = r.playerName;
        if (Text* t = playerNameText.get()) t->set_text(r.playerName);
    }
}

void SceneDirectory::add_button(GameObject& area, const Entry& e, int index, int count) {
    const int ui = app().layer("UI");
    const int columns = std::max(1, std::min(perRow, count));
    const int rows = (count + columns - 1) / columns;
    const int row = index / columns;
    const int in_row = std::min(columns, count - row * columns);
    const int col = index % columns;
    const float x = (static_cast<float>(col) - (static_cast<float>(in_row) - 1.0f) * 0.5f) * (buttonSize.x + spacing);
    const float y = ((static_cast<float>(rows) - 1.0f) * 0.5f - static_cast<float>(row)) * (buttonSize.y + spacing);

    GameObject* b = app().create_object("Go_" + e.scene, &area);
    b->layer = ui;
    auto* rt = b->add_component<RectTransform>();
    rt->sizeDelta = buttonSize;
    rt->anchoredPosition = {x, y};
    auto* img = b->add_component<Image>();
    img->color = Color(0.98f, 0.74f, 0.16f, 1.0f);
    img->cornerRadius = 26.0f;
    auto* button = b->add_component<Button>();
    const Entry entry = e;
    App* app_ptr = &app();
    button->onClick.add_listener([app_ptr, entry] {
        GameManager::Instance().isPortrait = entry.portrait;
        app_ptr->scenes().load(entry.load);
    });

    GameObject* label = app().create_object("Label", b);
    label->layer = ui;
    label->add_component<RectTransform>()->stretch();
    auto* text = label->add_component<Text>();
    text->text = e.label;
    text->fontSize = 44;
    text->fontStyle = FontStyle::Bold;
    text->color = Color(0.10f, 0.13f, 0.22f, 1.0f);
    text->raycastTarget = false;
}

}  // namespace sy
