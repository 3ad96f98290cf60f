#include "platform/input/input.hpp"

#include <algorithm>

namespace sy {

void Input::new_frame() {
    // Ended touches leave; the others stand still until moved again.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                   touches_.end());
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.delta_position = {0, 0};
    }
    mouse_down_.clear();
    mouse_up_.clear();
    keys_down_.clear();
    keys_up_.clear();
    buttons_down_.clear();
    buttons_up_.clear();
}

void Input::touch(int finger, TouchPhase phase, glm::vec2 position) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [finger](const Touch& t) { return t.finger_id == finger; });
    if (it == touches_.end()) {
        if (phase != TouchPhase::Began) {
            // A move or end without a beginning (the timeline may start mid-gesture): treat as begun here.
            Touch t;
            t.finger_id = finger;
            t.position = position;
            t.phase = phase == TouchPhase::Moved || phase == TouchPhase::Stationary ? TouchPhase::Began : phase;
            touches_.push_back(t);
            return;
        }
        Touch t;
        t.finger_id = finger;
        t.position = position;
        t.phase = TouchPhase::Began;
        touches_.push_back(t);
        return;
    }
    it->delta_position += position - it->position;
    it->position = position;
    // A touch that began this frame keeps reading as began until the next frame.
    if (it->phase == TouchPhase::Began && (phase == TouchPhase::Moved || phase == TouchPhase::Stationary)) return;
    it->phase = phase;
}

void Input::mouse_button(int button, bool down, glm::vec2 position) {
    mouse_ = position;
    if (down) {
        mouse_held_.insert(button);
        mouse_down_.insert(button);
    } else {
        mouse_held_.erase(button);
        mouse_up_.insert(button);
    }
    if (mouse_as_touch && button == 0) {
        touch(0, down ? TouchPhase::Began : TouchPhase::Ended, position);
        mouse_touch_active_ = down;
    }
}

void Input::mouse_move(glm::vec2 position) {
    mouse_ = position;
    if (mouse_as_touch && mouse_touch_active_) touch(0, TouchPhase::Moved, position);
}

void Input::key(const std::string& name, bool down) {
    if (down) {
        if (!keys_held_.count(name)) keys_down_.insert(name);
        keys_held_.insert(name);
    } else {
        if (keys_held_.erase(name)) keys_up_.insert(name);
    }
}

void Input::virtual_button(const std::string& name, bool down) {
    if (down) {
        if (!buttons_held_.count(name)) buttons_down_.insert(name);
        buttons_held_.insert(name);
    } else {
        if (buttons_held_.erase(name)) buttons_up_.insert(name);
    }
}

float Input::virtual_axis(const std::string& name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

float Input::horizontal_axis() const {
    float v = virtual_axis("Horizontal");
    if (get_key("Left") || get_key("A")) v -= 1.0f;
    if (get_key("Right") || get_key("D")) v += 1.0f;
    return std::clamp(v, -1.0f, 1.0f);
}

}  // namespace sy
