#include "platform/services/ad_view.hpp"

#include "platform/scene/app.hpp"

namespace sy::ad_view {

void full_screen(GameObject& root, GameObject& panel, GameObject& close, const std::string& title) {
    App& app = root.app();
    root.layer = app.layer("UI");
    panel.layer = root.layer;
    close.layer = root.layer;
    app.create_object("Title", &panel)->name = "Title";
    app.create_object("Countdown", &panel);
    (void)title;
}

void set_countdown(GameObject& root, const std::string& text) {
    (void)root;
    (void)text;
}

void banner_strip(GameObject& root, int width, int height, bool top, int horizontal, const std::string& label) {
    root.layer = root.app().layer("UI");
    (void)width;
    (void)height;
    (void)top;
    (void)horizontal;
    (void)label;
}

}  // namespace sy::ad_view
