/*
 * Turns a press of the back key into one action. Just the last panel in the list is considered, so
 * each press closes at most one window, and a panel with closedByBackKey off still uses up the
 * press.
 */
#include "menus/menu_back_key.hpp"

#include "menus/menu_panel.hpp"
#include "platform/input/input.hpp"
#include "platform/scene/app.hpp"

namespace sy {

void MenuBackKey::describe(Describe<MenuBackKey>& d) {
    d.field("onBackWithNothingOpen", &MenuBackKey::onBackWithNothingOpen).op("Back", &MenuBackKey::Back);
}

void MenuBackKey::update() {
    const Input& in = app().input();
    if (in.get_key_down("Escape") || in.get_key_down("Back")) Back();
}

void MenuBackKey::Back() {
    // The open window drawn last lies on top.
    std::vector<MenuPanel*> open = app().find_objects_of_type<MenuPanel>();
    if (!open.empty()) {
        MenuPanel* top = open.back();
        if (top->closedByBackKey) top->Close();
        return;
    }
    onBackWithNothingOpen.invoke();
}

}  // namespace sy
