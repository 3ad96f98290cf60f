#pragma once
// A scripted input timeline: a JSON array of events, each at `t` seconds of real game time since start.
//   {"t": 0.5, "click": "Canvas/Dialog/Yes"}
//   {"t": 1.0, "touch": "began", "x": 640, "y": 360}      (also moved, stationary, ended, cancelled; "finger": 0)
//   {"t": 2.0, "key": "N", "down": true}
//   {"t": 2.5, "mouse": "down", "x": 10, "y": 20}          (also move, up; "button": 0)
//   {"t": 3.0, "button": "Nitro", "down": true}             (a virtual button)
//   {"t": 4.0, "pad": "connect"}                            (a virtual gamepad; "pad": 0..7 picks one, "name")
//   {"t": 4.1, "pad": "button", "button": "a", "down": true}
//   {"t": 4.2, "pad": "axis", "axis": "leftx", "value": -1}  (sticks -1..1, triggers 0..1)
//   {"t": 5.0, "pad": "disconnect"}
// Screen positions are pixels from the bottom-left corner, +y up.
#include <map>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "platform/input/input.hpp"

namespace sy {

class App;

struct InputEvent {
    enum class Kind { Click, Touch, Key, Mouse, Button, PadConnect, PadDisconnect, PadButton, PadAxis };
    double t = 0.0;
    Kind kind = Kind::Click;
    std::string target;  // click path, key name, button name, pad button or axis, pad name
    TouchPhase phase = TouchPhase::Began;
    int finger = 0;
    int mouse_button = 0;
    std::string mouse_action;  // down, move, up
    bool down = true;
    glm::vec2 position{0.0f};
    int pad = 0;         // which scripted pad
    float value = 0.0f;  // a pad axis
};

// Parses a timeline; on a malformed event returns false with "event N: reason" in `error`.
bool parse_timeline(const nlohmann::json& doc, std::vector<InputEvent>& out, std::string& error);
bool load_timeline_file(const std::string& path, std::vector<InputEvent>& out, std::string& error);

// Feeds due events into the App's input at the start of each frame.
class TimelinePlayer {
public:
    TimelinePlayer(App& app, std::vector<InputEvent> events);
    // The timeline's pads are unplugged with it.
    ~TimelinePlayer();
    TimelinePlayer(const TimelinePlayer&) = delete;
    TimelinePlayer& operator=(const TimelinePlayer&) = delete;
    void feed();
    bool finished() const { return next_ >= events_.size(); }

private:
    void pad_event(const InputEvent& e);
    App& app_;
    std::map<int, int> pads_;  // scripted pad -> the Gamepads handle of its virtual pad
    std::vector<InputEvent> events_;
    size_t next_ = 0;
};

// Clicks the UI object at `path` as a player would: false (and a warning) if it is missing, inactive or
// takes no click.
bool click_object(App& app, const std::string& path);

}  // namespace sy
