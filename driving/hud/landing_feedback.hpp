#pragma once
// What a landing feels like: after `minAirTime` seconds with no wheel on the ground, the touchdown throws
// up dust, shakes the camera a little and shows the air time on the HUD; a landing with all four wheels down
// within `perfectWindow` seconds of the first (the car met the road square, not nose, tail or side first)
// is a "Perfect landing!" and flies a coin to the coin bar (one coin item, worth its coins at the finish).
//
// On a scene object: {"type": "LandingFeedback", "text": "Canvas/Hud/Landing", "dust": "LandingDust",
//                     "shakeTarget": "VehicleCamera/Camera"}.
#include <string>

#include <glm/vec3.hpp>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/handle.hpp"

namespace sy {

class GameObject;
class ParticleSystem;
class Text;

class LandingFeedback : public Behaviour {
public:
    float minAirTime = 0.6f;       // seconds in the air that make a landing worth a word
    float perfectWindow = 0.1f;    // seconds: all four wheels down within this after the first
    int perfectBonus = 1;          // coin items flown to the coin bar
    float textSeconds = 1.6f;
    float shakeStrength = 0.18f;   // metres
    float shakeSeconds = 0.3f;
    int dustCount = 28;
    Handle<Text> text;
    Handle<ParticleSystem> dust;
    Handle<GameObject> shakeTarget;

    static void describe(Describe<LandingFeedback>& d);
    void update() override;
    void late_update() override;
    void HideText();

    // The last landing, for the HUD and tests.
    float last_air_time() const { return lastAirTime_; }
    bool last_perfect() const { return lastPerfect_; }
    int landings() const { return landings_; }

private:
    void land(bool perfect);
    float air_ = 0.0f;         // seconds with no wheel down
    float touchdown_ = -1.0f;  // seconds since the first wheel came down, while judging a landing
    float judgedAir_ = 0.0f;
    float shakeLeft_ = 0.0f;
    glm::vec3 shakeRest_{0.0f};
    float lastAirTime_ = 0.0f;
    bool lastPerfect_ = false;
    int landings_ = 0;
};

}  // namespace sy
