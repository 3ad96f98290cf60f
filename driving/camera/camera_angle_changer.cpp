/*
 * When the player's body enters the trigger, this slows the game's time scale, swings the chase
 * camera to a randomly picked view and queues two delayed calls. PlayVoiceOver plays one random
 * clip, and ResetCamera undoes the cut. inAction is set on entry and cleared by ResetCamera, so
 * entries in between are ignored.
 */
#include "driving/camera/camera_angle_changer.hpp"

#include "driving/level/driving_random.hpp"
#include "driving/car/player_body.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/scene/app.hpp"
#include "platform/vehicle/chase_camera.hpp"

namespace sy {

void CameraAngleChanger::describe(Describe<CameraAngleChanger>& d) {
    d.field("cameraPositionsToReach", &CameraAngleChanger::cameraPositionsToReach)
        .field("resetTime", &CameraAngleChanger::resetTime)
        .field("slowDownTimeScale", &CameraAngleChanger::slowDownTimeScale)
        .field("voiceOvers", &CameraAngleChanger::voiceOvers)
        .op("ResetCamera", &CameraAngleChanger::ResetCamera)
        .op("PlayVoiceOver", &CameraAngleChanger::PlayVoiceOver);
}

void CameraAngleChanger::start() { playerCamera = Handle<ChaseCamera>(app().find_object_of_type<ChaseCamera>()); }

void CameraAngleChanger::on_trigger_enter(Collider3D& other) {
    if (!is_player_body(other) || inAction) return;
    inAction = true;
    app().time().time_scale = slowDownTimeScale;
    if (ChaseCamera* cam = playerCamera.get(); cam && !cameraPositionsToReach.empty()) {
        const int pick = random_index(app(), static_cast<int>(cameraPositionsToReach.size()));
        if (GameObject* view = cameraPositionsToReach[static_cast<size_t>(pick)].get())
            cam->move_pivot(view->local_position, view->local_rotation, 1.0f, true);
    }
    // Both delays run in slowed game time: at a scale of 0.2 the voice-over's 1.3 s takes 6.5 s of
    // real time. The two strings match the ops registered in describe().
    invoke("ResetCamera", resetTime);
    invoke("PlayVoiceOver", 1.3f);
}

void CameraAngleChanger::PlayVoiceOver() {
    auto* source = game_object().get_component<AudioSource>();
    if (source && !voiceOvers.empty())
        source->play_one_shot(voiceOvers[static_cast<size_t>(random_index(app(), static_cast<int>(voiceOvers.size())))]);
}

void CameraAngleChanger::ResetCamera() {
    // A zero offset and the identity rotation (glm's constructor takes w first) clear whatever
    // view was set.
    if (ChaseCamera* cam = playerCamera.get()) cam->move_pivot(glm::vec3(0.0f), glm::quat(1, 0, 0, 0), 1.0f, true);
    app().time().time_scale = 1.0f;
    inAction = false;
}

}  // namespace sy
