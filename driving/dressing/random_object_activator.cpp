/*
 * Enabling switches on one randomly picked object; disabling switches off the whole list, so the
 * pick need not be remembered.
 */
#include "driving/dressing/random_object_activator.hpp"

#include "driving/level/driving_random.hpp"

namespace sy {

void RandomObjectActivator::on_enable() {
    if (objects.empty()) return;
    if (GameObject* g = objects[static_cast<size_t>(random_index(app(), static_cast<int>(objects.size())))].get()) g->set_active(true);
}

void RandomObjectActivator::on_disable() {
    for (auto& h : objects)
        if (GameObject* g = h.get()) g->set_active(false);
}

}  // namespace sy
