#pragma once
// Lowers the screen resolution once, at scene start, on a large-memory device that cannot hold 29 frames
// per second, then removes itself.
#include "platform/scene/behaviour.hpp"

namespace sy {

class FPSMaintainer : public Behaviour {
public:
    float sampleWait = 0.1f;  // real seconds between the two frame-rate samples

    void start() override;

    static void describe(Describe<FPSMaintainer>& d) { d.field("sampleWait", &FPSMaintainer::sampleWait); }

private:
    Routine Measure();
    bool slow_frame() const;
};

}  // namespace sy
