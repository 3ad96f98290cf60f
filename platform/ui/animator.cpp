/*
 * Drives an object's transform and UI alpha from the active state's clip, always as an offset from
 * a pose captured when the behaviour is enabled. Each update first lets a transition change the
 * state, then advances the state's time and writes the clip's value for that time. Every state
 * change goes through enter(), which puts the captured pose back before the new clip starts.
 * Whether a clip has finished or rests is worked out from the time, not stored, so restarting the
 * time is enough to wake it.
 */
#include "platform/ui/animator.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/scene/app.hpp"
#include "platform/ui/rect_transform.hpp"

namespace sy {

void AnimState::describe(Describer<AnimState, AnimState>& d) {
    d.field("name", &AnimState::name)
        .field("clip", &AnimState::clip)
        .field("duration", &AnimState::duration)
        .field("amplitude", &AnimState::amplitude)
        .field("loop", &AnimState::loop)
        .field("cycles", &AnimState::cycles)
        .field("axis", &AnimState::axis)
        .field("next", &AnimState::next);
}

void AnimTransition::describe(Describer<AnimTransition, AnimTransition>& d) {
    d.field("from", &AnimTransition::from)
        .field("parameter", &AnimTransition::parameter)
        .field("when", &AnimTransition::when)
        .field("threshold", &AnimTransition::threshold)
        .field("to", &AnimTransition::to);
}

void Animator::describe(Describe<Animator>& d) {
    d.field("states", &Animator::states)
        .field("transitions", &Animator::transitions)
        .field("defaultState", &Animator::defaultState)
        .field("speed", &Animator::speed)
        .field("useUnscaledTime", &Animator::useUnscaledTime)
        .op("SetTrigger", &Animator::op_set_trigger)
        .op("Play", &Animator::play)
        .op("set_speed", &Animator::set_speed);
}

void Animator::awake() {
    if (defaultState.empty() && !states.empty()) defaultState = states.front().name;
}

void Animator::on_enable() {
    // Must come before enter(), which writes the captured pose back: with an older capture the
    // object would jump to where it stood the last time it was enabled.
    capture_pose();
    current_.clear();
    if (!defaultState.empty()) enter(defaultState);
}

void Animator::on_disable() { restore_pose(); }

const AnimState* Animator::find_state(const std::string& name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animator::has_state(const std::string& name) const { return find_state(name) != nullptr; }

void Animator::capture_pose() {
    GameObject& g = game_object();
    base_.position = g.local_position;
    base_.rotation = g.local_rotation;
    base_.scale = g.local_scale;
    if (auto* rt = g.get_component<RectTransform>()) base_.alpha = rt->animated_alpha;
    pose_captured_ = true;
}

void Animator::restore_pose() {
    if (!pose_captured_) return;
    GameObject& g = game_object();
    g.local_position = base_.position;
    g.local_rotation = base_.rotation;
    g.local_scale = base_.scale;
    set_object_alpha(base_.alpha);
}

void Animator::set_object_alpha(float a) {
    if (auto* rt = game_object().get_component<RectTransform>()) rt->animated_alpha = a;
}

void Animator::enter(const std::string& name) {
    // Clips write only the property they animate, so without this a half-finished Bob would leave
    // its position offset behind while a following Pulse touches only the scale.
    restore_pose();
    current_ = name;
    time_ = 0.0f;
    apply_clip();
}

void Animator::play(const std::string& state) {
    if (!find_state(state)) {
        app().log().warning("Animator on " + game_object().path() + ": no state \"" + state + "\"");
        return;
    }
    // A state may be played before the first enable; without a captured pose apply_clip() would do
    // nothing.
    if (!pose_captured_) capture_pose();
    enter(state);
}

void Animator::set_trigger(const std::string& name) { triggers_[name] = true; }
void Animator::reset_trigger(const std::string& name) { triggers_.erase(name); }
void Animator::set_bool(const std::string& name, bool v) { bools_[name] = v; }
void Animator::set_float(const std::string& name, float v) { floats_[name] = v; }
void Animator::set_integer(const std::string& name, int v) { ints_[name] = v; }

bool Animator::get_bool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}
float Animator::get_float(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}
int Animator::get_integer(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}
bool Animator::get_trigger(const std::string& name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

bool Animator::finished() const {
    const AnimState* s = find_state(current_);
    return s && !s->loop && time_ >= s->duration;
}

bool Animator::resting() const {
    const AnimState* s = find_state(current_);
    // Three cycles of 0.5 seconds rest from 1.5 seconds on. Entering any state sets the time to 0
    // and so ends the rest.
    return s && s->loop && s->cycles > 0 && time_ >= s->duration * static_cast<float>(s->cycles);
}

void Animator::evaluate_transitions() {
    for (const auto& t : transitions) {
        if (!t.from.empty() && t.from != current_) continue;
        // A numeric parameter is whichever kind was set under that name.
        float number = 0.0f;
        // An integer hides a float of the same name, and a parameter that was never set reads as
        // 0.
        if (auto it = ints_.find(t.parameter); it != ints_.end()) number = static_cast<float>(it->second);
        else number = get_float(t.parameter);
        bool fire = false;
        switch (t.when) {
        case AnimCondition::Trigger: fire = get_trigger(t.parameter); break;
        // These conditions stay true for as long as the parameter holds, so a state that is
        // already current is left alone; otherwise it would be entered again every frame and its
        // clip would never get past the start. A trigger needs no such check because it is used
        // up, and may therefore restart the current state.
        case AnimCondition::True: fire = get_bool(t.parameter) && current_ != t.to; break;
        case AnimCondition::False: fire = !get_bool(t.parameter) && current_ != t.to; break;
        case AnimCondition::Greater: fire = number > t.threshold && current_ != t.to; break;
        case AnimCondition::Less: fire = number < t.threshold && current_ != t.to; break;
        case AnimCondition::Equals: fire = number == t.threshold && current_ != t.to; break;
        case AnimCondition::NotEquals: fire = number != t.threshold && current_ != t.to; break;
        }
        if (!fire) continue;
        // Used up even when the target state is unknown, so one trigger gives one warning.
        if (t.when == AnimCondition::Trigger) triggers_.erase(t.parameter);
        if (find_state(t.to)) enter(t.to);
        else app().log().warning("Animator on " + game_object().path() + ": no state \"" + t.to + "\"");
        return;  // one transition per frame
    }
}

void Animator::update() {
    evaluate_transitions();
    const AnimState* s = find_state(current_);
    // Transitions were evaluated before this, so a resting clip can still be left. While it rests
    // nothing is written to the object.
    if (!s || resting()) return;
    const float dt = useUnscaledTime ? app().time().unscaled_delta_time : app().time().delta_time;
    time_ += dt * speed;
    if (resting()) {
        // Drops the overshoot of the last frame, so a turn of 90 degrees per second over three
        // one-second cycles stops at exactly 270 degrees.
        time_ = s->duration * static_cast<float>(s->cycles);
        // A turn stops where it got to; every other clip's cycle ends where it started, so the object
        // stands exactly as it was.
        if (s->clip == AnimClip::Rotate) apply_clip();
        else restore_pose();
        return;
    }
    if (!s->loop && time_ >= s->duration) {
        // Holding the time at the duration makes the last pose exact. Without a valid next state
        // this branch runs again each frame and keeps that pose; with one, the next state starts
        // at 0 in this same frame and the overshoot is lost.
        time_ = s->duration;
        apply_clip();
        if (!s->next.empty() && find_state(s->next)) enter(s->next);
        return;
    }
    apply_clip();
}

// Works from the captured pose and the time alone, never from the object's present values, so
// nothing accumulates from frame to frame and calling it twice gives the same result.
void Animator::apply_clip() {
    const AnimState* s = find_state(current_);
    if (!s || !pose_captured_) return;
    GameObject& g = game_object();
    // A duration of 0 would make both the fmod and the division below yield NaN.
    const float d = s->duration > 0 ? s->duration : 1.0f;
    float t = time_;
    if (s->loop) t = std::fmod(t, d);
    // A negative speed takes the time below 0 and fmod keeps the sign; with a duration of 1, -0.25
    // becomes 0.75, so a loop runs backwards smoothly.
    if (t < 0) t += d;
    const float phase = std::clamp(t / d, 0.0f, 1.0f);
    const float pi = glm::pi<float>();
    const float wave = std::sin(pi * phase) * std::sin(pi * phase);  // 0 → 1 → 0 over the clip
    // Normalized, so the amplitude alone sets the distance; a zero axis cannot be normalized and
    // falls back to up.
    const glm::vec3 axis = glm::length(s->axis) > 0 ? glm::normalize(s->axis) : glm::vec3(0, 1, 0);
    switch (s->clip) {
    case AnimClip::None: break;
    case AnimClip::Blink: set_object_alpha(base_.alpha * (1.0f - std::clamp(s->amplitude, 0.0f, 1.0f) * wave)); break;
    case AnimClip::Pulse: g.local_scale = base_.scale * (1.0f + s->amplitude * wave); break;
    case AnimClip::Wobble:
        g.local_rotation = base_.rotation * glm::angleAxis(glm::radians(s->amplitude * std::sin(2 * pi * phase)), axis);
        break;
    // Starts the full amplitude away and arrives at the captured position: an amplitude of 200
    // gives offsets of 200, 100 and 0 at phases 0, 0.5 and 1.
    case AnimClip::Slide: g.local_position = base_.position + axis * (s->amplitude * (1.0f - phase)); break;
    // Uses the whole time instead of the phase, so a looping turn does not snap back at the end of
    // each cycle.
    case AnimClip::Rotate: g.local_rotation = base_.rotation * glm::angleAxis(glm::radians(s->amplitude * time_), axis); break;
    case AnimClip::Bob: g.local_position = base_.position + axis * (s->amplitude * std::sin(2 * pi * phase)); break;
    // The smoothstep curve has zero slope at both ends: at phase 0.25 it has covered about 0.16 of
    // the way, at 0.5 exactly half.
    case AnimClip::Move: g.local_position = base_.position + axis * (s->amplitude * phase * phase * (3.0f - 2.0f * phase)); break;
    }
}

}  // namespace sy
