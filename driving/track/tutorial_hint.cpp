/*
 * Borrows a HUD text line for a while: the trigger starts a coroutine that saves the line, writes
 * the hint, waits and restores it, with showing_ marking the hint that still owes the restore.
 */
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
    before_ = hud->text;
    // The line may hold another hint's text by now, so that hint's saved line is inherited, and
    // clearing its showing_ makes its own routine skip the restore.
    for (TutorialHint* other : app().find_objects_of_type<TutorialHint>())
        if (other != this && other->showing_) {
            before_ = other->before_;
            other->showing_ = false;
        }
    showing_ = true;
    hud->set_text(text);
    app().log().log("Tutorial hint: " + text);
    const Handle<Text> kept(hud);
    co_await wait_seconds(seconds);
    // Put the objective back, unless another hint or something else has written there meanwhile.
    if (Text* t = kept.get(); t && showing_ && t->text == text) t->set_text(before_);
    showing_ = false;
}

}  // namespace sy
