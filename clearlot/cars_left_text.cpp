/*
 * Polls the controller's queue length on each update and rewrites the label only when the count
 * changes, so an unchanged count costs no string or text work.
 */
#include "clearlot/cars_left_text.hpp"

#include "clearlot/lot_manager.hpp"

namespace sy {

void CarsLeftText::update() {
    const LotManager* m = LotManager::instance();
    if (!m) return;
    const int left = static_cast<int>(m->lotCars.size());
    if (left == shown_) return;
    shown_ = left;
    Text* t = text ? text.get() : game_object().get_component<Text>();
    if (!t) return;
    t->set_text(left == 0 ? "Lot cleared!" : left == 1 ? "1 car to go" : std::to_string(left) + " cars to go");
}

}  // namespace sy
