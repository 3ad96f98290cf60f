/*
 * Builds two kinds of ad UI under a root object the caller supplies: a full-screen layer and a
 * banner strip. Both put a Canvas with a fixed sorting order on the root and then assemble
 * children through the same small helpers for placement, text and colour. Later updates find those
 * children by name, so the names given at creation are part of the contract between the building
 * functions and set_countdown and fit_strip.
 */
#include "platform/services/ad_view.hpp"

#include "platform/device/device.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"

namespace sy::ad_view {

namespace {

// Above the game's own canvases; full-screen ads above banners.
constexpr int kBannerOrder = 30500;
constexpr int kOverlayOrder = 32000;

// Reuses an existing RectTransform and adds one only when there is none, so it works both on fresh
// objects and on those that already carry a layout.
RectTransform& rect(GameObject& g, glm::vec2 anchor_min, glm::vec2 anchor_max, glm::vec2 pivot, glm::vec2 pos, glm::vec2 size) {
    auto* rt = g.get_component<RectTransform>();
    if (!rt) rt = g.add_component<RectTransform>();
    rt->anchorMin = anchor_min;
    rt->anchorMax = anchor_max;
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return *rt;
}

// Takes the parent's layer, so the parent's layer has to be set first. Raycasts are off so that a
// tap on the text reaches the image behind it.
Text& label(App& app, GameObject& parent, const std::string& name, const std::string& text, int size, Color color) {
    GameObject* g = app.create_object(name, &parent);
    g->layer = parent.layer;
    auto* t = g->add_component<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->raycastTarget = false;
    return *t;
}

Image& fill(GameObject& g, Color color, bool raycast) {
    auto* img = g.add_component<Image>();
    img->color = color;
    img->raycastTarget = raycast;
    return *img;
}

}  // namespace

// Meant to run once per root, since each run adds another Canvas, more images and new labels.
void full_screen(GameObject& root, GameObject& panel, GameObject& close, const std::string& title) {
    App& app = root.app();
    const int ui = app.layer("UI");
    root.layer = ui;
    panel.layer = ui;
    close.layer = ui;
    auto* canvas = root.add_component<Canvas>();
    canvas->sortingOrder = kOverlayOrder;
    rect(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});

    // The panel swallows every touch, so nothing of the game below takes a click while the ad is up.
    rect(panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    fill(panel, Color{0.06f, 0.07f, 0.10f, 1.0f}, true);

    Text& t = label(app, panel, "Title", title, 72, Color::white());
    t.fontStyle = FontStyle::Bold;
    // The three rows hang from the panel's vertical centre and do not overlap: the title covers 50
    // to 190, the subtitle -10 to 50 and the countdown -210 to -50.
    rect(t.game_object(), {0, 0.5f}, {1, 0.5f},
         {0.5f, 0.5f}, {0, 120}, {0, 140});
    Text& sub = label(app, panel, "Advertisement", "Advertisement", 36, Color{0.7f, 0.74f, 0.8f, 1});
    rect(sub.game_object(), {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 20}, {0, 60});
    Text& count = label(app, panel, "Countdown", "", 96, Color{1.0f, 0.82f, 0.25f, 1});
    count.fontStyle = FontStyle::Bold;
    rect(count.game_object(), {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, -130}, {0, 160});

    rect(close, {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {120, 120});
    // The radius is half of the 120-unit side, which makes the button a circle.
    fill(close, Color{0.92f, 0.92f, 0.95f, 1}, true).cornerRadius = 60;
    Text& x = label(app, close, "X", "X", 64, Color{0.1f, 0.1f, 0.12f, 1});
    x.fontStyle = FontStyle::Bold;
    rect(x.game_object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

void set_countdown(GameObject& root, const std::string& text) {
    // The path resolves only if the panel is a child of the root named "Panel"; otherwise the call
    // does nothing.
    if (GameObject* c = root.find_child("Panel/Countdown"))
        if (auto* t = c->get_component<Text>()) t->text = text;
}

void banner_strip(GameObject& root, float width, float height, bool top, int horizontal, const std::string& label_text) {
    App& app = root.app();
    root.layer = app.layer("UI");
    auto* canvas = root.add_component<Canvas>();
    canvas->sortingOrder = kBannerOrder;
    rect(root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    const float ax = horizontal < 0 ? 0.0f : horizontal > 0 ? 1.0f : 0.5f;
    const float ay = top ? 1.0f : 0.0f;

    GameObject* strip = app.create_object("Strip", &root);
    strip->layer = root.layer;
    rect(*strip, {ax, ay}, {ax, ay}, {ax, ay}, {0, 0}, {0, 0});
    // The strip starts at zero size and gets its real one here, which needs the canvas and the
    // "Strip" child in place. The size is read back below to choose the font.
    fit_strip(root, width, height);
    const glm::vec2 size = strip->get_component<RectTransform>()->sizeDelta;
    fill(*strip, Color{0.97f, 0.97f, 0.98f, 1}, true);
    GameObject* edge = app.create_object("Edge", strip);
    edge->layer = root.layer;
    // The line runs along the side facing the game: the bottom of a top strip, the top of a bottom
    // one.
    rect(*edge, {0, top ? 0.0f : 1.0f}, {1, top ? 0.0f : 1.0f}, {0.5f, 0.5f}, {0, 0}, {0, 3});
    fill(*edge, Color{0.25f, 0.55f, 0.95f, 1}, false);
    // The text takes 40% of the strip's height up to 40 units, so a strip 60 units high gets size
    // 24.
    Text& t = label(app, *strip, "Label", label_text, static_cast<int>(std::min(40.0f, size.y * 0.4f)), Color{0.2f, 0.22f, 0.28f, 1});
    rect(t.game_object(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

void fit_strip(GameObject& root, float width, float height) {
    GameObject* strip = root.find_child("Strip");
    auto* canvas = root.get_component<Canvas>();
    if (!strip || !canvas) return;
    // Pixels to canvas units for the screen of now.
    const Device& d = root.app().device();
    // At a scale of 1.5, for example, 960 × 150 pixels become 640 × 100 units.
    const float scale = canvas->scale_for({static_cast<float>(d.screen_width()), static_cast<float>(d.screen_height())});
    if (scale <= 0.0f) return;
    if (auto* rt = strip->get_component<RectTransform>())
        rt->sizeDelta = {width / scale, height / scale};
}

}  // namespace sy::ad_view
