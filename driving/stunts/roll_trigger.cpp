/*
 * Measures the player's car as it enters and, if it is fast enough, hands the roll axis, direction
 * and count to the BarrelRoller on the car's root. The count is settled before that call, and a
 * voice line may follow it.
 */
#include "driving/stunts/roll_trigger.hpp"

#include <glm/geometric.hpp>

#include "driving/level/driving_random.hpp"
#include "driving/car/player_body.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/scene/app.hpp"

namespace sy {

void RollTrigger::describe(Describe<RollTrigger>& d) {
    d.field("rollDirection", &RollTrigger::rollDirection)
        .field("rollRotationAxies", &RollTrigger::rollRotationAxies)
        .field("minVelocity", &RollTrigger::minVelocity)
        .field("rollCount", &RollTrigger::rollCount)
        .field("automaticRollCount", &RollTrigger::automaticRollCount)
        .field("voiceOvers", &RollTrigger::voiceOvers);
}

// A car entering at 50 rolls once, at 65 twice and at 75 three times.
int RollTrigger::AutomaticRollCount(float speed) {
    if (speed > 40.0f && speed < 60.0f) return 1;
    if (speed > 60.0f && speed < 70.0f) return 2;
    return 3;
}

void RollTrigger::start() { audioSource = game_object().get_component<AudioSource>(); }

void RollTrigger::on_trigger_enter(Collider3D& other) {
    if (!is_player_body(other)) return;
    GameObject& root = body_root(other);
    auto* roller = root.get_component<BarrelRoller>();
    if (!roller) {
        app().log().log("No BarrelRoll Component Found On Triggered Object " + root.name);
        return;
    }
    Rigidbody* body = other.attached_rigidbody();
    // A collider without a rigid body counts as standing still, so a positive minVelocity turns it
    // away.
    const float speed = body ? glm::length(body->velocity()) : 0.0f;
    if (speed < minVelocity) return;
    if (automaticRollCount) rollCount = AutomaticRollCount(speed);
    // Comes after the automatic count so that a neutral roll stays at one whatever the speed.
    if (rollDirection == RollDirection::Neutral) rollCount = 1;
    roller->DoBarrelRoll(rollRotationAxies, rollDirection, rollCount);
    // The empty test also keeps random_index from being asked to pick out of zero clips.
    if (audioSource && !audioSource->is_playing() && !voiceOvers.empty())
        audioSource->play_one_shot(voiceOvers[static_cast<size_t>(random_index(app(), static_cast<int>(voiceOvers.size())))]);
}

}  // namespace sy
