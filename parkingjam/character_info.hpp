#pragma once
// Marks a pedestrian with the index of its template.
#include "platform/scene/behaviour.hpp"

namespace sy {

class CharacterInfo : public Behaviour {
public:
    static void describe(Describe<CharacterInfo>& d) { d.field("prefabIndex", &CharacterInfo::prefabIndex); }
    int prefabIndex = 0;
};

}  // namespace sy
