#include "driving/track/tutorial_hint.hpp"

#include "driving/car/player_body.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/handle.hpp"
#include "platform/ui/text.hpp"

namespace sy {

void TutorialHint::on_trigger_enter(Collider3D& other) {
    if (shown_ || text.empty() || !is_player_body(other, "Player")) return;
    shown_ = true;
    start_routine(Show());
}

Routine TutorialHint::Show() {
    GameObject* o = app().find_by_path(hudText);
    Text* hud = o ? o->get_component<Text>() : nullptr;
    if (!hud) {
        app().log().warning("TutorialHint: no Text at " + hudText + " for \"" + text + "\"");
        co_return;
    }
    const std::string before = hud->text;
    hud->set_text(text);
    app().log().log("Tutorial hint: " + text);
    const Handle<Text> kept(hud);
    co_await wait_seconds(seconds);
    // Put the objective back, unless something else has written there meanwhile.
    if (Text* t = kept.get(); t && t->text == text) t->set_text(before);
}

}  // namespace sy
