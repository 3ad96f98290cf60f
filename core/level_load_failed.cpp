#include "core/level_load_failed.hpp"

#include "core/back_key.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

namespace sy {

namespace {

constexpr int kCardOrder = 29000;  // above the game's own canvases, below the ads' overlays

GameObject& element(App& app, GameObject& parent, const std::string& name, glm::vec2 anchor_min, glm::vec2 anchor_max,
                    glm::vec2 pos, glm::vec2 size) {
    GameObject* g = app.create_object(name, &parent);
    g->layer = parent.layer;
    auto* rt = g->add_component<RectTransform>();
    rt->anchorMin = anchor_min;
    rt->anchorMax = anchor_max;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return *g;
}

Text& label(GameObject& g, const std::string& text, int size, Color colour, bool bold) {
    auto* t = g.add_component<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = colour;
    t->richText = false;  // a file name is shown as it is
    t->raycastTarget = false;
    if (bold) t->fontStyle = FontStyle::Bold;
    return *t;
}

Image& fill(GameObject& g, Color colour, float radius) {
    auto* img = g.add_component<Image>();
    img->color = colour;
    img->cornerRadius = radius;
    return *img;
}

}  // namespace

void LevelLoadFailed::describe(Describe<LevelLoadFailed>& d) {
    d.field("detail", &LevelLoadFailed::detail).field("detailText", &LevelLoadFailed::detailText).op("Back", &LevelLoadFailed::Back);
}

void LevelLoadFailed::Back() {
    if (left_) return;
    left_ = true;
    if (back_) back_();
    else app().destroy(&game_object());
}

bool LevelLoadFailed::ShowIfFailed(App& app, const AsyncLoad* load) {
    if (!load || !load->failed) return false;
    // "scenes/ClearLot.json: Levels/Level 3: ClearLotLevel.foo: unknown field": the file and the object.
    const std::string& e = load->error;
    const size_t first = e.find(": ");
    const size_t second = first == std::string::npos ? std::string::npos : e.find(": ", first + 2);
    Show(app, second == std::string::npos ? e : e.substr(0, second), {});
    return true;
}

LevelLoadFailed* LevelLoadFailed::Shown(App& app) {
    for (LevelLoadFailed* c : app.find_objects_of_type<LevelLoadFailed>())
        if (c->is_active_and_enabled()) return c;
    return nullptr;
}

LevelLoadFailed& LevelLoadFailed::Show(App& app, const std::string& detail, std::function<void()> back) {
    if (LevelLoadFailed* shown = Shown(app)) return *shown;
    GameObject* root = app.create_object("LevelLoadFailed");
    root->layer = app.layer("UI");
    root->set_active(false);
    root->add_component<Canvas>()->sortingOrder = kCardOrder;
    auto* rt = root->add_component<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    // The dim swallows every touch, so nothing of the broken level below takes one.
    fill(element(app, *root, "Dim", {0, 0}, {1, 1}, {0, 0}, {0, 0}), Color(0.04f, 0.06f, 0.12f, 0.86f), 0.0f);
    GameObject& card = element(app, *root, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {960, 520});
    fill(card, Color(0.97f, 0.97f, 0.98f, 1.0f), 36.0f);
    label(element(app, card, "Title", {0, 1}, {1, 1}, {0, -105}, {-80, 150}), kTitle, 52, Color(0.78f, 0.16f, 0.16f, 1.0f), true);
    Text& info = label(element(app, card, "Detail", {0, 1}, {1, 1}, {0, -245}, {-100, 110}), detail, 36,
                       Color(0.28f, 0.32f, 0.38f, 1.0f), false);
    GameObject& button = element(app, card, "Back", {0.5f, 0}, {0.5f, 0}, {0, 110}, {460, 130});
    fill(button, Color(0.23f, 0.51f, 0.96f, 1.0f), 40.0f);
    label(element(app, button, "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0}), "BACK", 56, Color::white(), true);

    auto* c = root->add_component<LevelLoadFailed>();
    c->detail = detail;
    c->detailText = Handle<Text>(&info);
    c->back_ = std::move(back);
    Handle<LevelLoadFailed> self(c);
    button.add_component<Button>()->onClick.add_listener([self] {
        if (LevelLoadFailed* x = self.get()) x->Back();
    });
    // On top of the screen's own back handlers: the key leaves the broken level too.
    root->add_component<BackKey>()->onBack.add_listener([self] {
        if (LevelLoadFailed* x = self.get()) x->Back();
    });
    root->set_active(true);
    return *c;
}

}  // namespace sy
