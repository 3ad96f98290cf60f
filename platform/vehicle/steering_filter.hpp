#pragma once
// How a car turns a steering input into a wheel angle. Keys and on-screen buttons are all or nothing, so the
// steering value follows them over a short time instead of jumping: from the centre to full lock in `rampUp`
// seconds, back towards the centre (and through it, when the other side is pressed) in `rampDown`. The lock
// itself shrinks with speed, so a tap at 30 m/s moves the car over a lane instead of spinning it: above the
// speed at which the low-speed lock would ask the tyres for more than `lockGrip` m/s² of sideways pull, the lock
// is the angle that asks for just that, but never less than `minLock` degrees.
//
// Digital input (keys, the on-screen buttons, a d-pad) is all or nothing, so a held key is full lock; at speed
// that is more than any bend needs, and a new player's hold spins the car or slides it off the outside. Its lock
// follows its own curve, `keyGrip`: the sideways pull a held key asks for at each speed, straight between the
// points and held flat beyond the last, with no `minLock` floor. An analogue input (a stick, tilt, a computer
// driver) keeps `lockGrip`: it asks for as much of the lock as it needs.
//
//   SteeringFilter f;                       // tuning from content/config/vehicles.json ("steering")
//   float s = f.step(input, dt, tuning);    // -1..1, the steering value this step
//   float a = steering_lock(tuning, 35.0f, 2.65f, speed);  // radians of wheel angle at full lock
//   float k = steering_lock(tuning, 35.0f, 2.65f, speed, true);  // the same for a held key
#include <vector>

#include <glm/vec2.hpp>

namespace sy {

struct SteeringTuning {
    float rampUp = 0.22f;     // seconds from centre to full lock
    float rampDown = 0.15f;   // seconds from full lock back to the centre
    float lockGrip = 18.0f;   // m/s²: sideways pull the lock at speed asks of the tyres
    float minLock = 4.0f;     // degrees: the lock never shrinks below this
    // Digital input: (speed m/s, sideways pull m/s²) points in rising speed; empty: lockGrip at every speed.
    std::vector<glm::vec2> keyGrip;
};

// The sideways pull a held key's lock asks for at `speed`: the `keyGrip` curve read between its points
// (`fallback` when it is empty).
float key_grip(const std::vector<glm::vec2>& curve, float fallback, float speed);

// The wheel angle in radians that asks `pull` m/s² of the tyres at `speed`, at most the low-speed lock.
float grip_lock(float pull, float lock_degrees, float wheelbase, float speed);

class SteeringFilter {
public:
    // Moves the value towards `input` (-1..1) over `dt` seconds and returns it.
    float step(float input, float dt, const SteeringTuning& tuning);
    float value() const { return value_; }
    void reset(float v = 0.0f) { value_ = v; }

private:
    float value_ = 0.0f;
};

// The full-lock wheel angle in radians for a car whose low-speed lock is `lock_degrees`, with `wheelbase`
// metres between its axles, at `speed` m/s; `digital` for keys and buttons.
float steering_lock(const SteeringTuning& tuning, float lock_degrees, float wheelbase, float speed, bool digital = false);

}  // namespace sy
