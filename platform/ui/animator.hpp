#pragma once
// A small state machine of procedural clips that stands in for authored animations. The scene file gives
// the states, each with a clip (blink, pulse, wobble, slide, rotate, bob, move) and its timing, and a table of
// transitions that fire on parameters (triggers, bools, integers, floats). Game code sets parameters,
// plays states by name and changes the playback speed; switching the behaviour off stops the clips and
// puts the object back as it was.
//
//   {"type": "Animator", "defaultState": "Idle",
//    "states": [{"name": "Idle"},
//               {"name": "BLINK", "clip": "Blink", "duration": 0.2, "amplitude": 1, "loop": false, "next": "Idle"}],
//    "transitions": [{"parameter": "Move", "when": "True", "to": "Walk"}, {"parameter": "Trigger", "to": "BLINK"}]}
//
// Clips act relative to the pose the object had when the animator started: blink fades the UI element
// (its alpha; a plain 3D object has none to fade), pulse scales by 1 + amplitude, wobble rocks about
// `axis` by amplitude degrees, slide moves by `axis` × amplitude over the clip, rotate turns about
// `axis` at amplitude degrees per second, bob moves up and down along `axis` by amplitude, move travels
// `axis` × amplitude from the start pose, easing in and out, and stays there when it does not loop (a lift,
// a ferry deck, a piston stroke).
//
// A looping clip may play only a few cycles ("cycles": 3) and then rest until the state is entered again
// (the object shown anew, `Play`, a transition): in its starting pose, or, for a turn, where it got to. A
// button asks for attention when its screen opens without redrawing an idle screen for ever.
#include <map>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/behaviour.hpp"
#include "platform/scene/describe.hpp"

namespace sy {

enum class AnimClip { None, Blink, Pulse, Wobble, Slide, Rotate, Bob, Move };
enum class AnimCondition { Trigger, True, False, Greater, Less, Equals, NotEquals };

template <>
struct EnumTraits<AnimClip> {
    static constexpr std::array names{"None", "Blink", "Pulse", "Wobble", "Slide", "Rotate", "Bob", "Move"};
};
template <>
struct EnumTraits<AnimCondition> {
    static constexpr std::array names{"Trigger", "True", "False", "Greater", "Less", "Equals", "NotEquals"};
};

struct AnimState {
    std::string name;
    AnimClip clip = AnimClip::None;
    float duration = 1.0f;   // seconds of one cycle
    float amplitude = 1.0f;
    bool loop = true;
    int cycles = 0;          // a looping clip rests after this many cycles; 0: it never rests
    glm::vec3 axis{0.0f, 1.0f, 0.0f};
    std::string next;        // state entered when a clip that does not loop ends
    static void describe(Describer<AnimState, AnimState>& d);
};

struct AnimTransition {
    std::string from;        // empty: from any state
    std::string parameter;
    AnimCondition when = AnimCondition::Trigger;
    float threshold = 0.0f;  // for Greater, Less, Equals, NotEquals
    std::string to;
    static void describe(Describer<AnimTransition, AnimTransition>& d);
};

class Animator : public Behaviour {
public:
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    std::string defaultState;
    float speed = 1.0f;
    bool useUnscaledTime = false;

    static void describe(Describe<Animator>& d);
    void awake() override;
    void on_enable() override;
    void on_disable() override;
    void update() override;

    void set_trigger(const std::string& name);
    void reset_trigger(const std::string& name);
    void set_bool(const std::string& name, bool v);
    void set_float(const std::string& name, float v);
    void set_integer(const std::string& name, int v);
    bool get_bool(const std::string& name) const;
    float get_float(const std::string& name) const;
    int get_integer(const std::string& name) const;
    bool get_trigger(const std::string& name) const;
    // Plays a state from its start. An unknown name logs a warning and changes nothing.
    void play(const std::string& state);
    void set_speed(float s) { speed = s; }
    bool has_state(const std::string& name) const;

    const std::string& current_state() const { return current_; }
    // Seconds into the current state (scaled by speed).
    float state_time() const { return time_; }
    // True when the current state's clip has run to its end (never for a looping clip).
    bool finished() const;
    // True when the current state's looping clip has played its cycles and rests.
    bool resting() const;

    // Operations for event lists and scene bindings.
    void op_set_trigger(const std::string& name) { set_trigger(name); }

private:
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 scale{1.0f};
        float alpha = 1.0f;
    };
    const AnimState* find_state(const std::string& name) const;
    void enter(const std::string& name);
    void evaluate_transitions();
    void apply_clip();
    void capture_pose();
    void restore_pose();
    void set_object_alpha(float a);

    std::string current_;
    float time_ = 0.0f;
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
    std::map<std::string, bool> bools_;
    std::map<std::string, bool> triggers_;
    Pose base_;
    bool pose_captured_ = false;
};

}  // namespace sy
