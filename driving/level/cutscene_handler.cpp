/*
 * Plays a cut-scene by sampling key lists at the elapsed share of the duration: update() advances
 * the clock, pose() places the objects, and OnCutsceneEnd() reports to the controller. Enabling
 * the object rewinds it.
 */
#include "driving/level/cutscene_handler.hpp"

#include <algorithm>

#include "driving/level/vela_game_controller.hpp"
#include "platform/scene/app.hpp"

namespace sy {

namespace {
glm::vec3 along(const std::vector<glm::vec3>& keys, float u) {
    if (keys.empty()) return glm::vec3(0.0f);
    if (keys.size() == 1) return keys.front();
    const float x = std::clamp(u, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
    // With 4 keys, u = 0.5 gives x = 1.5, halfway from key 1 to key 2. At u = 1 the cap keeps i +
    // 1 in the list, and f = 1 yields the last key.
    const size_t i = std::min(static_cast<size_t>(x), keys.size() - 2);
    const float f = x - static_cast<float>(i);
    // Smoothstep: the motion slows to a stop at each key.
    const float s = f * f * (3.0f - 2.0f * f);
    return glm::mix(keys[i], keys[i + 1], s);
}
}  // namespace

void CutsceneHandler::on_enable() {
    t_ = 0.0f;
    ended_ = false;
    pose(0.0f);
}

void CutsceneHandler::pose(float t) {
    const float u = duration > 0.0f ? t / duration : 1.0f;
    GameObject& self = game_object();
    GameObject* anchor = self.child_count() > 0 ? self.child(0) : nullptr;
    if (anchor && !anchorKeys.empty()) anchor->local_position = along(anchorKeys, u);
    if (GameObject* p = prop.get(); p && !propKeys.empty()) p->local_position = along(propKeys, u);
    if (GameObject* cam = cameraObject.get()) {
        if (!cameraKeys.empty()) cam->local_position = along(cameraKeys, u);
        if (anchor) cam->look_at(anchor->position() + glm::vec3(0.0f, 0.5f, 0.0f));
    }
}

void CutsceneHandler::update() {
    if (ended_) return;
    t_ += app().time().delta_time;
    pose(t_);
    if (t_ >= duration) OnCutsceneEnd();
}

void CutsceneHandler::OnCutsceneEnd() {
    // The end is reported once per enabling, even if the op is also called directly.
    if (ended_) return;
    ended_ = true;
    if (auto* c = app().find_object_of_type<Vela_GameController>()) c->onCutScenceComplete();
}

}  // namespace sy
