#pragma once
// Marks a spawned obstacle with the index of its template.
#include "platform/scene/behaviour.hpp"

namespace sy {

class HurdleInfo : public Behaviour {
public:
    static void describe(Describe<HurdleInfo>& d) { d.field("prefabIndex", &HurdleInfo::prefabIndex); }
    int prefabIndex = 0;
};

}  // namespace sy
