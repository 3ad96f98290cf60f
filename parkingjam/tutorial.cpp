/*
 * Points a hand at one car at a time, in the order in which the cars were added. AddCar() stores a
 * car and its hand at the same index of two lists, and CarExit() removes both, so the front of
 * pointers is the hand to show.
 */
#include "parkingjam/tutorial.hpp"

#include "platform/scene/app.hpp"

namespace sy {

namespace {
struct TutorialClassState {
    Handle<Tutorial> instance;
};
}  // namespace

void Tutorial::describe(Describe<Tutorial>& d) { d.field("handPointerPrefab", &Tutorial::handPointerPrefab); }

Tutorial* Tutorial::instance() {
    App* app = App::current_or_null();
    return app ? app->state<TutorialClassState>().instance.get() : nullptr;
}

void Tutorial::awake() {
    auto& cls = app().state<TutorialClassState>();
    if (!cls.instance) cls.instance = this;
}

void Tutorial::AddCar(GameObject& vehicle) {
    cars.emplace_back(&vehicle);
    GameObject* hand = app().instantiate_prefab(handPointerPrefab, &vehicle);
    if (hand) {
        hand->local_position = glm::vec3(0.0f);
        hand->local_rotation = glm::quat(1, 0, 0, 0);
        hand->set_active(false);
    }
    // Stored even when no hand could be created, because the two lists must keep matching indexes.
    pointers.emplace_back(hand);
    ShowCurrentPointer();
}

void Tutorial::ShowCurrentPointer() {
    for (auto& p : pointers)
        if (GameObject* g = p.get()) g->set_active(false);
    if (!pointers.empty())
        if (GameObject* g = pointers.front().get()) g->set_active(true);
}

// Cars may leave in any order: if the second goes first, the front hand stays. A vehicle not in
// the list changes nothing.
void Tutorial::CarExit(GameObject& vehicle) {
    if (pointers.empty()) return;
    for (size_t i = 0; i < cars.size(); ++i) {
        if (cars[i].get() != &vehicle) continue;
        if (i < pointers.size()) {
            if (GameObject* g = pointers[i].get()) g->set_active(false);
            pointers.erase(pointers.begin() + static_cast<long>(i));
        }
        cars.erase(cars.begin() + static_cast<long>(i));
        ShowCurrentPointer();
        return;
    }
}

}  // namespace sy
