#pragma once
// Fades and locks a whole branch of the UI: alpha multiplies into every element below, and a group that
// is not interactable or does not block raycasts takes its elements out of pointer events.
#include "platform/scene/behaviour.hpp"

namespace sy {

class CanvasGroup : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // A group that ignores the groups above it.
    bool ignoreParentGroups = false;

    static void describe(Describe<CanvasGroup>& d);
};

}  // namespace sy
