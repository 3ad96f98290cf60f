#include "core/back_key.hpp"

#include <algorithm>
#include <vector>

#include "platform/input/bindings.hpp"
#include "platform/input/input.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/services/ad_networks.hpp"

namespace sy {

namespace {
struct BackKeyStack {
    std::vector<Handle<BackKey>> handlers;  // in the order they were enabled; the last is on top
    long long handled_frame = -1;
};
BackKeyStack& stack() { return App::current().state<BackKeyStack>(); }
}  // namespace

void BackKey::describe(Describe<BackKey>& d) {
    d.field("onBack", &BackKey::onBack)
        .field("backScene", &BackKey::backScene)
        .field("closeSelf", &BackKey::closeSelf)
        .op("Back", &BackKey::Back);
}

void BackKey::on_enable() {
    auto& h = stack().handlers;
    h.erase(std::remove_if(h.begin(), h.end(), [this](const Handle<BackKey>& k) { return !k || k.get() == this; }), h.end());
    h.emplace_back(this);
}

void BackKey::on_disable() {
    auto& h = stack().handlers;
    h.erase(std::remove_if(h.begin(), h.end(), [this](const Handle<BackKey>& k) { return !k || k.get() == this; }), h.end());
}

BackKey* BackKey::top() {
    auto& h = stack().handlers;
    for (auto it = h.rbegin(); it != h.rend(); ++it)
        if (BackKey* k = it->get(); k && k->is_active_and_enabled()) return k;
    return nullptr;
}

bool BackKey::pressed(App& app) {
    const Input& in = app.input();
    // SDL names the phone's back key "AC Back". A pad's B is the way back too, except while the player
    // drives, when it is the handbrake and Start (the pause binding) goes back to the pause menu instead.
    if (in.capturing()) return false;  // a control waits for a press (rebinding) and takes this one
    if (in.get_key_down("Escape") || in.get_key_down("ACBack")) return true;
    if (in.driving()) return InputBindings::of(app).pressed(Action::Pause, in);
    return in.get_pad_button_down("b");
}

void BackKey::update() {
    if (!pressed(app()) || top() != this) return;
    // A full-screen ad is on top of every screen: the key is not the game's while it shows.
    if (const AdNetworks* nets = app().find_system<AdNetworks>(); nets && nets->presenting()) return;
    auto& s = stack();
    if (s.handled_frame == app().time().frame_count) return;
    s.handled_frame = app().time().frame_count;
    Back();
}

void BackKey::Back() {
    if (!onBack.bindings.empty() || onBack.listener_count() > 0) {
        onBack.invoke();
    } else if (!backScene.empty()) {
        app().scenes().load(backScene);
    } else if (closeSelf) {
        game_object().set_active(false);
    }
}

}  // namespace sy
