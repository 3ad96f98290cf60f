/*
 * Adds arriving coins to a running count, shows it and pulses the counter. start() records this
 * counter in the app's state for instance(), and coins call AddItem as they land. A reward box, if
 * there is one, is found by type name and told through its named operation.
 */
#include "core/royal_item_displayer.hpp"

#include "core/find_by_type_name.hpp"
#include "platform/scene/app.hpp"
#include "platform/tween/tweens.hpp"
#include "platform/ui/text.hpp"

namespace sy {

namespace {
struct DisplayerState {
    Handle<RoyalItemDisplayer> instance;
};
}  // namespace

RoyalItemDisplayer* RoyalItemDisplayer::instance() { return App::current().state<DisplayerState>().instance.get(); }

void RoyalItemDisplayer::start() { app().state<DisplayerState>().instance = Handle<RoyalItemDisplayer>(this); }

void RoyalItemDisplayer::AddItem(int quantity) {
    _itemQuantity += quantity;
    // The count is kept even when no text is assigned; `nameItem` is a prefix, so "x" and 5 show
    // "x5".
    if (Text* t = _itemDisplay.get()) t->set_text(nameItem + std::to_string(_itemQuantity));
    Tweens& tweens = app().system<Tweens>();
    // A handle, because the counter may be destroyed before the first half of the pulse ends.
    Handle<GameObject> self = game_object().handle();
    tweens.scale(game_object(), 1.1f, 1.0f).set_ease(Ease::OutElastic).on_complete([self] {
        if (GameObject* g = self.get()) g->app().system<Tweens>().scale(*g, 1.0f, 1.0f).set_ease(Ease::OutBack);
    });
    // A reward box on the screen waits for the pulse before it closes.
    if (Behaviour* box = find_behaviour_by_type_name(app(), "RoyalBoxManager"); box && box->has_op("SetTimeClose"))
        box->call("SetTimeClose", 1.3f);
}

}  // namespace sy
