/*
 * Turns a stream of press, move and release calls into state that holds still for a frame: sets of
 * what is held, sets of what changed this frame, and a list of touches. Platform events wait in a
 * queue, and new_frame() clears the last frame's changes, then plays the queue through the same
 * public calls the timeline uses. Axis values and mouse buttons feed further calls of the same
 * kind, so an axis can press a pad button and the left button can move a touch. Readers query the
 * sets and axis maps without changing them.
 */
#include "platform/input/input.hpp"

#include <algorithm>
#include <cmath>

namespace sy {

// The clearing must come before apply_pending(), which fills the same edge sets for the frame that
// starts. Ended and canceled touches stay listed for the frame they ended in and are dropped here.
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
    pad_down_.clear();
    pad_up_.clear();
    // note_driving() sets 6 and each frame takes one off, so driving() stays true for the five
    // frames after the last note and turns false on the sixth.
    if (driving_frames_ > 0) --driving_frames_;
    if (capture_ending_) capture_ = capture_ending_ = false;
    input_string_.clear();
    apply_pending();
}

// Applies queued events in order until one has to wait. With "A down, A up, B down" queued, this
// frame gets A down, and the next gets A up and B down. The sets start empty, so the first event
// never waits and the queue moves on every frame.
void Input::apply_pending() {
    if (pending_.empty()) return;
    std::set<int> fingers_began, buttons_pressed;
    std::set<std::string> keys_pressed, pad_pressed;
    size_t i = 0;
    for (; i < pending_.size(); ++i) {
        // The reference stays valid through the switch because none of the calls below adds to
        // pending_.
        const PendingInput& e = pending_[i];
        using K = PendingInput::Kind;
        // A release of something pressed in this same batch waits for the next frame, with all after it.
        const bool ends_touch = e.kind == K::Touch && (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled);
        if ((ends_touch && fingers_began.count(e.id)) || (e.kind == K::MouseButton && !e.down && buttons_pressed.count(e.id)) ||
            (e.kind == K::Key && !e.down && keys_pressed.count(e.text)) ||
            (e.kind == K::PadButton && !e.down && pad_pressed.count(std::to_string(e.id) + e.text)))
            break;
        switch (e.kind) {
        case K::Touch:
            if (e.phase == TouchPhase::Began) fingers_began.insert(e.id);
            touch(e.id, e.phase, e.position);
            break;
        case K::MouseButton:
            if (e.down) buttons_pressed.insert(e.id);
            mouse_button(e.id, e.down, e.position);
            break;
        case K::MouseMove: mouse_move(e.position); break;
        case K::Key:
            if (e.down) keys_pressed.insert(e.text);
            key(e.text, e.down);
            break;
        case K::Text: text(e.text); break;
        case K::ReleaseAll: release_all(); break;
        case K::Focus: focus(e.down); break;
        case K::PadButton:
            if (e.down) pad_pressed.insert(std::to_string(e.id) + e.text);
            pad_button(e.id, e.text, e.down);
            break;
        case K::PadAxis: pad_axis(e.id, e.text, e.value); break;
        case K::PadRemoved: pad_removed(e.id); break;
        }
    }
    // Drops just the events applied; the one that stopped the loop becomes the first of the next
    // batch.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(i));
}

void Input::release_all() {
    // Each loop walks a copy, since key(), mouse_button() and pad_button() erase from the held
    // sets while it runs. Going through them also records the up edges.
    for (const auto& k : std::set<std::string>(keys_held_)) key(k, false);
    for (int b : std::set<int>(mouse_held_)) mouse_button(b, false, mouse_);
    for (auto& [pad, held] : std::map<int, std::set<std::string>>(pad_held_))
        for (const auto& b : held) pad_button(pad, b, false);
    // The buttons that axes stand for were in pad_held_ and are already released, so the raw
    // values can simply be dropped.
    pad_axes_.clear();
    for (auto& t : touches_)
        if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Canceled;
    // Without this a later mouse move would reach touch() for a finger no longer listed and begin
    // a new touch with no button down.
    mouse_touch_active_ = false;
}

void Input::touch(int finger, TouchPhase phase, glm::vec2 position) {
    if (phase == TouchPhase::Began) last_device_ = InputDevice::Touch;
    auto it = std::find_if(touches_.begin(), touches_.end(), [finger](const Touch& t) { return t.finger_id == finger; });
    if (it == touches_.end()) {
        if (phase != TouchPhase::Began) {
            // A move or end without a beginning (the timeline may start mid-gesture): treat as begun here.
            Touch t;
            t.finger_id = finger;
            t.position = position;
            // An end or cancel keeps its phase, so the touch is listed for one frame and
            // new_frame() then removes it.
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
    // Adds up, as several moves can arrive in one frame: from x 10 to 14 to 20 gives a delta of
    // 10. new_frame() sets it back to zero.
    it->delta_position += position - it->position;
    it->position = position;
    // A touch that began this frame keeps reading as began until the next frame.
    if (it->phase == TouchPhase::Began && (phase == TouchPhase::Moved || phase == TouchPhase::Stationary)) return;
    // An end does replace Began within the frame when touch() is called directly; queued events
    // avoid that by waiting a frame.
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
    // Moves count as a drag only between the left button's press and release, so hovering makes no
    // touch.
    if (mouse_as_touch && mouse_touch_active_) touch(0, TouchPhase::Moved, position);
}

void Input::key(const std::string& name, bool down) {
    if (down) {
        last_device_ = InputDevice::Keyboard;
        // Tested before the insert, so a repeated down of a held key gives no second edge.
        // Likewise a release gives an up edge only if the key was held.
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

// Edges are worked out over all pads together. If pads 0 and 1 both hold "a", the second press
// gives no down edge, and the up edge comes when the last of them lets go. That is why the check
// runs before the insert on a press and after the erase on a release.
void Input::pad_button(int pad, const std::string& name, bool down) {
    auto& held = pad_held_[pad];
    if (down) {
        last_device_ = InputDevice::Pad;
        if (!get_pad_button(name)) pad_down_.insert(name);
        held.insert(name);
    } else if (held.erase(name) && !get_pad_button(name)) {
        pad_up_.insert(name);
    }
}

void Input::pad_axis(int pad, const std::string& name, float value) {
    pad_axes_[pad][name] = value;
    // An axis pushed past half way also reads as a button: "lefttrigger", or "-leftx" / "+leftx" for a
    // stick, so a trigger can take a button's place and the stick can move the menu focus.
    constexpr float kPressed = 0.5f;
    // Calls pad_button() only when this pad crosses the threshold: a stick going from 0.6 to 0.8
    // is one press. Small stick movements therefore do not change last_device_ either.
    auto half = [&](const std::string& b, bool on) {
        const bool held = pad_held_[pad].count(b) != 0;
        if (on != held) pad_button(pad, b, on);
    };
    if (name == "lefttrigger" || name == "righttrigger") {
        half(name, value > kPressed);
    } else {
        half("-" + name, value < -kPressed);
        half("+" + name, value > kPressed);
    }
}

void Input::pad_removed(int pad) {
    // Buttons go first, so their up edges are recorded; the entries are erased afterwards because
    // pad_button() looks the pad up with [] and would create its entry again.
    if (auto it = pad_held_.find(pad); it != pad_held_.end())
        for (const auto& b : std::set<std::string>(it->second)) pad_button(pad, b, false);
    pad_held_.erase(pad);
    pad_axes_.erase(pad);
}

bool Input::get_pad_button(const std::string& b) const {
    for (const auto& [pad, held] : pad_held_)
        if (held.count(b)) return true;
    return false;
}

float Input::pad_axis(const std::string& name) const {
    float best = 0.0f;
    // Compares by size but returns the signed value: 0.3 on one pad and -0.8 on another reads
    // -0.8. On a tie the lower pad id wins.
    for (const auto& [pad, axes] : pad_axes_)
        if (auto it = axes.find(name); it != axes.end() && std::abs(it->second) > std::abs(best)) best = it->second;
    return best;
}

float Input::virtual_axis(const std::string& name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

float Input::horizontal_axis() const {
    float v = virtual_axis("Horizontal");
    // Left and A count once between them, and opposite directions cancel out. The clamp is needed
    // because the parts add up: a virtual axis at 0.5 plus Right makes 1.5, read as 1.
    if (get_key("Left") || get_key("A")) v -= 1.0f;
    if (get_key("Right") || get_key("D")) v += 1.0f;
    return std::clamp(v, -1.0f, 1.0f);
}

}  // namespace sy
