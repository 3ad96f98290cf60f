#pragma once
// Input state for one frame: touches (the mouse acts as the first touch), mouse buttons, keys by name,
// virtual buttons by name, and gamepads (buttons and axes by SDL's game-controller names). Platform events
// and the scripted timeline both feed it through the same calls.
//
// Pads: buttons are "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick",
// "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright" (and SDL's "misc1", "paddle1".."4",
// "touchpad"); axes are "leftx", "lefty", "rightx", "righty" (-1..1, +y down as SDL has it) and
// "lefttrigger", "righttrigger" (0..1); an axis pushed past half way also reads as the button "lefttrigger",
// "righttrigger", "-leftx", "+leftx", "-lefty", ... With several pads a button reads held while any pad holds it and an
// axis reads the pad that pushes it furthest: one player may pick up whichever pad is at hand.
#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace sy {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int finger_id = 0;
    glm::vec2 position{0.0f};  // pixels from the bottom-left corner, +y up
    glm::vec2 delta_position{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

// Implemented by UI elements that take a click (buttons, toggles); the scripted "click" and the pointer
// event system call it.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void on_pointer_click() = 0;
};

// An input event read from the platform between frames, applied when the next frame starts.
struct PendingInput {
    enum class Kind { Touch, MouseButton, MouseMove, Key, Text, ReleaseAll, Focus, PadButton, PadAxis, PadRemoved };
    Kind kind = Kind::Touch;
    int id = 0;  // finger, mouse button or pad
    TouchPhase phase = TouchPhase::Began;
    bool down = false;  // Focus: true when the game comes back to the front
    glm::vec2 position{0.0f};
    std::string text;  // key name, typed text, pad button or axis name
    float value = 0.0f;  // PadAxis
};

// What the player last played with: the on-screen controls show for touch and hide for the others.
enum class InputDevice { Touch, Keyboard, Pad };

class Input {
public:
    // Feeding (from SDL events or the timeline), before the frame's behaviours run.
    void touch(int finger, TouchPhase phase, glm::vec2 position);
    void mouse_button(int button, bool down, glm::vec2 position);
    void mouse_move(glm::vec2 position);
    void key(const std::string& name, bool down);
    void virtual_button(const std::string& name, bool down);
    // Pads, by a small id that stays the same while the pad is connected.
    void pad_button(int pad, const std::string& name, bool down);
    void pad_axis(int pad, const std::string& name, float value);
    // The pad went away: what it held is let go.
    void pad_removed(int pad);
    // Text typed this frame (UTF-8), as a text field takes it; "\b" stands for a backspace, "\n" for return.
    void text(const std::string& utf8) { input_string_ += utf8; }
    // Releases every held key, mouse button and touch (the window lost focus).
    void release_all();
    // The game went to the background (lost the window's focus) or came back; the App tells the
    // behaviours at the start of the next frame.
    void focus(bool has_focus) { focus_change_ = has_focus ? 1 : 0; }
    // The focus change since the last call: 1 back in front, 0 sent away, -1 none.
    int take_focus_change() {
        const int f = focus_change_;
        focus_change_ = -1;
        return f;
    }
    // Events read from the platform before a frame: they are applied at the start of that frame, after
    // the last frame's edges are cleared. A press and its release read in the same batch are split over
    // two frames, so a quick tap still shows its down frame.
    void enqueue(PendingInput event) { pending_.push_back(std::move(event)); }
    size_t pending_count() const { return pending_.size(); }
    // Clears the per-frame edges and applies the queued platform events; called by the App at the start
    // of each frame.
    void new_frame();

    // Reading.
    int touch_count() const { return static_cast<int>(touches_.size()); }
    const Touch& get_touch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }
    glm::vec2 mouse_position() const { return mouse_; }
    bool get_mouse_button(int b) const { return mouse_held_.count(b) != 0; }
    bool get_mouse_button_down(int b) const { return mouse_down_.count(b) != 0; }
    bool get_mouse_button_up(int b) const { return mouse_up_.count(b) != 0; }
    bool get_key(const std::string& k) const { return keys_held_.count(k) != 0; }
    bool get_key_down(const std::string& k) const { return keys_down_.count(k) != 0; }
    bool get_key_up(const std::string& k) const { return keys_up_.count(k) != 0; }
    // The keys pressed this frame.
    const std::set<std::string>& keys_down() const { return keys_down_; }
    bool get_button(const std::string& b) const { return buttons_held_.count(b) != 0; }
    bool get_button_down(const std::string& b) const { return buttons_down_.count(b) != 0; }
    bool get_button_up(const std::string& b) const { return buttons_up_.count(b) != 0; }
    bool get_pad_button(const std::string& b) const;
    bool get_pad_button_down(const std::string& b) const { return pad_down_.count(b) != 0; }
    bool get_pad_button_up(const std::string& b) const { return pad_up_.count(b) != 0; }
    // The pad buttons pressed this frame.
    const std::set<std::string>& pad_buttons_down() const { return pad_down_; }
    // -1..1 (sticks) or 0..1 (triggers) of the pad pushing it furthest; 0 without pads.
    float pad_axis(const std::string& name) const;
    const std::string& input_string() const { return input_string_; }
    InputDevice last_device() const { return last_device_; }
    void set_last_device(InputDevice d) { last_device_ = d; }
    // The player's car reads the input (each physics step it does): while it does, the pad's B is the
    // handbrake rather than the way back, and the arrow keys steer rather than move the menu focus.
    void note_driving() { driving_frames_ = kDrivingFrames; }
    bool driving() const { return driving_frames_ > 0; }
    // A control is waiting for the next key or pad press (rebinding): the menus' focus and the way back
    // leave the presses alone meanwhile. Switching it off takes effect when the next frame starts, so the
    // press that ends the wait is not taken by them too.
    void set_capture(bool on) {
        if (on) capture_ = true, capture_ending_ = false;
        else capture_ending_ = capture_;
    }
    bool capturing() const { return capture_; }
    // -1..1 from the arrow keys and A/D, plus the "Horizontal" virtual axis.
    float horizontal_axis() const;
    void set_virtual_axis(const std::string& name, float value) { axes_[name] = value; }
    float virtual_axis(const std::string& name) const;
    // Whether the mouse acts as the first touch (desktop).
    bool mouse_as_touch = true;

private:
    void apply_pending();
    std::vector<Touch> touches_;
    std::map<int, glm::vec2> last_touch_pos_;
    glm::vec2 mouse_{0.0f};
    std::set<int> mouse_held_, mouse_down_, mouse_up_;
    std::set<std::string> keys_held_, keys_down_, keys_up_;
    std::set<std::string> buttons_held_, buttons_down_, buttons_up_;
    std::map<int, std::set<std::string>> pad_held_;
    std::map<int, std::map<std::string, float>> pad_axes_;
    std::set<std::string> pad_down_, pad_up_;
    InputDevice last_device_ = InputDevice::Touch;
    // A few frames: physics steps do not come every frame.
    static constexpr int kDrivingFrames = 6;
    int driving_frames_ = 0;
    bool capture_ = false, capture_ending_ = false;
    std::map<std::string, float> axes_;
    bool mouse_touch_active_ = false;
    std::string input_string_;
    std::vector<PendingInput> pending_;
    int focus_change_ = -1;
};

}  // namespace sy
