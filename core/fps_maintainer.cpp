/*
 * Takes two single-frame samples, sampleWait apart, and lowers the resolution if both are slow and
 * the device reports more than 3500 MB.
 */
#include "core/fps_maintainer.hpp"

#include "platform/device/device.hpp"
#include "platform/scene/app.hpp"

namespace sy {

void FPSMaintainer::start() { start_routine(Measure()); }

bool FPSMaintainer::slow_frame() const {
    const float dt = app().time().unscaled_delta_time;
    // A frame of 0.040 s is 25 fps and slow, one of 0.033 s is not; a zero delta counts as not
    // slow and avoids the division.
    return dt > 0.0f && 1.0f / dt < 29.0f;
}

Routine FPSMaintainer::Measure() {
    co_await wait_realtime(sampleWait);
    int slow = 0;
    if (slow_frame()) ++slow;
    co_await wait_realtime(sampleWait);
    if (slow_frame()) ++slow;
    Device& device = app().device();
    if (slow >= 2 && device.system_memory_mb() > 3500) {
        if (device.orientation() == Orientation::LandscapeLeft) device.set_resolution(1280, 720, true);
        else device.set_resolution(720, 1280, true);
    }
    // Runs whatever the result, and takes the whole game object with it.
    app().destroy(&game_object(), 1.0f);
}

}  // namespace sy
