#pragma once
// The first level's teacher: a hand pointer over the vehicle to swipe next, moving on as each of the first
// vehicles reaches the road.
#include <vector>

#include "platform/scene/behaviour.hpp"

namespace sy {

class Tutorial : public Behaviour {
public:
    static void describe(Describe<Tutorial>& d);
    static Tutorial* instance();

    std::string handPointerPrefab = "PJ_HandPointer";
    std::vector<Handle<GameObject>> cars;
    std::vector<Handle<GameObject>> pointers;

    void awake() override;
    void AddCar(GameObject& vehicle);
    void CarExit(GameObject& vehicle);

private:
    void ShowCurrentPointer();
};

}  // namespace sy
