#pragma once
// The near dressing of one parking level in each of the scene's parking surroundings: its children are
// named after the surroundings below `surroundingsRoot` ("CityLot", "Harbour", ...), and the child whose
// surroundings are active is the one shown. The surroundings are picked after the level is switched on and
// again on every retry, so it follows them while active instead of looking once.
#include <string>
#include <vector>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

class ParkingSurroundingsDressing : public Behaviour {
public:
    static void describe(Describe<ParkingSurroundingsDressing>& d) {
        d.field("surroundingsRoot", &ParkingSurroundingsDressing::surroundingsRoot);
    }
    std::string surroundingsRoot = "Surroundings";

    void start() override;
    void update() override;

private:
    struct Pair {
        Handle<GameObject> surroundings, dressing;
    };
    std::vector<Pair> pairs_;
};

}  // namespace sy
