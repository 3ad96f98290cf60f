#pragma once
// What a Draw Line level carries besides its geometry: a reference line that wins it (world points, in
// drawing order) and the time the car needs at most once that line is released. The level tests draw
// this line through the real input path.
#include <vector>

#include <glm/vec2.hpp>

#include "platform/scene/behaviour.hpp"

namespace sy {

class DrawLineLevelData : public Behaviour {
public:
    static void describe(Describe<DrawLineLevelData>& d) {
        d.field("referenceLine", &DrawLineLevelData::referenceLine).field("timeLimit", &DrawLineLevelData::timeLimit);
    }
    std::vector<glm::vec2> referenceLine;
    float timeLimit = 12.0f;
};

}  // namespace sy
