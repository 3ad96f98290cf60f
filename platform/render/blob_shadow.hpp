#pragma once
// A soft round shadow on the ground under its object. The ground height comes from the renderer's
// ground probe when one is set (physics can provide it), else from `groundHeight`.
#include "platform/scene/behaviour.hpp"

namespace sy {

class BlobShadow : public Behaviour {
public:
    float size = 1.5f;          // diameter in world units
    float opacity = 0.5f;
    float groundHeight = 0.0f;  // world y of the ground when there is no probe
    float maxHeight = 20.0f;    // above this height over the ground no shadow is drawn

    static void describe(Describe<BlobShadow>& d);
    void on_enable() override;
    void on_disable() override;
};

}  // namespace sy
