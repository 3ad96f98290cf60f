/*
 * Pairs each child with the object of the same name below surroundingsRoot once, at the start,
 * then copies that object's active state to the child on every update.
 */
#include "driving/parking/parking_surroundings_dressing.hpp"

#include "platform/scene/app.hpp"

namespace sy {

void ParkingSurroundingsDressing::start() {
    GameObject& self = game_object();
    for (int i = 0; i < self.child_count(); ++i) {
        GameObject* dressing = self.child(i);
        GameObject* surroundings = app().find_by_path(surroundingsRoot + "/" + dressing->name, true);
        if (!surroundings) {
            app().log().warning("ParkingSurroundingsDressing: no surroundings " + surroundingsRoot + "/" + dressing->name);
            dressing->set_active(false);
            continue;
        }
        pairs_.push_back({Handle<GameObject>(surroundings), Handle<GameObject>(dressing)});
    }
    // Sets the children at once instead of leaving them as they were until the next update.
    update();
}

void ParkingSurroundingsDressing::update() {
    for (Pair& p : pairs_) {
        GameObject* dressing = p.dressing.get();
        if (!dressing) continue;
        const GameObject* surroundings = p.surroundings.get();
        // A switched-off parent of the surroundings hides the dressing too, and so do surroundings
        // that no longer exist.
        const bool want = surroundings && surroundings->active_in_hierarchy();
        if (dressing->active_self() != want) dressing->set_active(want);
    }
}

}  // namespace sy
