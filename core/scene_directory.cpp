/*
 * Fills a hub screen from a table of scenes: start() makes sure the save is loaded, keeps the
 * table rows that can be opened here, and has add_button() place them in a centred grid. A click
 * writes the row's orientation flag into GameManager and then loads its scene. The coin and name
 * texts are polled from SaveData in update(), while shown_coins_ and shown_name_ remember what was
 * last written, so an unchanged value causes no text update.
 */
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
    // The flag lives in GameManager, not in this component, so coming back to this screen does not
    // load the progress again. The load has to come before refresh_texts() and the log line below,
    // which read SaveData.
    if (!GameManager::Instance().Initialized) {
        Vela_SaveLoad::LoadProgress();
        GameManager::Instance().Initialized = true;
    }
    refresh_texts();

    const Color gold(0.98f, 0.74f, 0.16f, 1.0f), orange(0.91f, 0.36f, 0.23f, 1.0f), green(0.18f, 0.75f, 0.44f, 1.0f),
        blue(0.25f, 0.55f, 0.95f, 1.0f), purple(0.58f, 0.40f, 0.90f, 1.0f), grey(0.79f, 0.81f, 0.86f, 1.0f);
    // The order here is the order of the buttons, filling the grid row by row from the top left.
    const std::vector<Entry> all = {
        {"Driving", "pick a car", "PlayerSelection", "PlayerSelection", false, orange},
        {"Levels", "pick a level", "LevelSelection", "LevelSelection", false, orange},
        {"Stunt Track", "ramps and loops", "GamePlay", "GamePlay", false, orange},
        {"Parking", "park it clean", "ParkingMode", "ParkingMode", false, orange},
        {"Parking Jam", "slide them out", "ParkingJam", "DummyPortrait", true, blue},
        {"Clear Lot", "mind the traffic", "ClearLot", "ClearLot", false, green},
        {"Draw Line", "draw the road", "DrawLine", "DrawLine", false, gold},
        {"Car 2D", "free drive", "Car2dGame", "Car2dGame", false, gold},
        {"Effects", "stars and coins", "EffectsShowcase", "EffectsShowcase", false, purple},
        {"Ads", "ad formats", "AdsDemo", "AdsDemo", false, purple},
        {"Turn Screen", "orientation", "DummyPortrait", "DummyPortrait", false, grey},
        {"Splash", "start again", "SplashScreen", "SplashScreen", false, grey},
    };
    std::vector<Entry> present;
    // Filtering before the layout matters because the final count decides rows and centring, so a
    // dropped row leaves no gap. Parking Jam, for example, needs both ParkingJam and DummyPortrait
    // to exist.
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
    // The -1 that shown_coins_ starts with differs from a balance of 0, so an empty purse is still
    // written on the first pass.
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
    // The lower bound of 1 keeps the divisions below valid when perRow is set to 0 or less.
    const int columns = std::max(1, std::min(perRow, count));
    // Division rounded up: 10 buttons in 4 columns give (10 + 3) / 4 = 3 rows.
    const int rows = (count + columns - 1) / columns;
    const int row = index / columns;
    // The last row may be shorter and is centred by its own length: with 10 buttons in 4 columns,
    // row 2 holds min(4, 10 - 8) = 2.
    const int in_row = std::min(columns, count - row * columns);
    const int col = index % columns;
    // Offsets are symmetric around the middle of the area. With the default 400 width and 36
    // spacing, four buttons land at -654, -218, 218 and 654, and a row of two at -218 and 218.
    const float x = (static_cast<float>(col) - (static_cast<float>(in_row) - 1.0f) * 0.5f) * (buttonSize.x + spacing);
    const float y = ((static_cast<float>(rows) - 1.0f) * 0.5f - static_cast<float>(row)) * (buttonSize.y + spacing);

    // A card: a darker base under a raised face, the label and one short line on the face.
    const auto darker = [](Color c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); };
    // Weighted brightness of the face picks the ink: gold comes to about 0.75 and gets dark text,
    // orange to about 0.51 and gets white.
    const bool light = 0.299f * e.color.r + 0.587f * e.color.g + 0.114f * e.color.b > 0.6f;
    const Color ink = light ? Color(0.08f, 0.15f, 0.25f, 1.0f) : Color(1.0f, 1.0f, 1.0f, 1.0f);

    GameObject* b = app().create_object("Go_" + e.scene, &area);
    b->layer = ui;
    auto* rt = b->add_component<RectTransform>();
    rt->sizeDelta = buttonSize;
    rt->anchoredPosition = {x, y};
    auto* base = b->add_component<Image>();
    base->color = darker(e.color, 0.68f);
    base->cornerRadius = 30.0f;
    auto* button = b->add_component<Button>();
    // The listener needs its own copy, because `e` refers to an element of a vector local to
    // start(), which is gone by the time of a click.
    const Entry entry = e;
    App* app_ptr = &app();
    button->onClick.add_listener([app_ptr, entry] {
        // Set before the load is requested, so the flag already holds the new value when the next
        // scene starts.
        GameManager::Instance().isPortrait = entry.portrait;
        app_ptr->scenes().load(entry.load);
    });

    GameObject* face = app().create_object("Face", b);
    face->layer = ui;
    auto* face_rt = face->add_component<RectTransform>();
    face_rt->stretch();
    // The face is 12 units shorter than the base and raised by 6, so the top edges meet and a 12
    // unit strip of the darker base shows below.
    face_rt->sizeDelta = {0.0f, -12.0f};
    face_rt->anchoredPosition = {0.0f, 6.0f};
    auto* face_img = face->add_component<Image>();
    face_img->color = e.color;
    face_img->cornerRadius = 30.0f;
    // The face and both texts cover the base, so they give up pointer hits and leave them to the
    // image beside the Button.
    face_img->raycastTarget = false;

    GameObject* label = app().create_object("Label", face);
    label->layer = ui;
    auto* label_rt = label->add_component<RectTransform>();
    label_rt->sizeDelta = {buttonSize.x - 20.0f, 70.0f};
    label_rt->anchoredPosition = {0.0f, 22.0f};
    auto* text = label->add_component<Text>();
    text->text = e.label;
    text->fontSize = 50;
    text->fontStyle = FontStyle::Bold;
    text->color = ink;
    text->raycastTarget = false;

    GameObject* blurb = app().create_object("Blurb", face);
    blurb->layer = ui;
    auto* blurb_rt = blurb->add_component<RectTransform>();
    blurb_rt->sizeDelta = {buttonSize.x - 20.0f, 50.0f};
    blurb_rt->anchoredPosition = {0.0f, -36.0f};
    auto* small = blurb->add_component<Text>();
    small->text = e.blurb;
    small->fontSize = 32;
    small->color = Color(ink.r, ink.g, ink.b, 0.75f);
    small->raycastTarget = false;
}

}  // namespace sy
