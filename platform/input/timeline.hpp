#pragma once
// A scripted input timeline: a JSON array of events, each at `t` seconds of real game time since start.
//   {"t": 0.5, "click": "Canvas/Dialog/Yes"}
//   {"t": 1.0, "touch": "began", "x": 640, "y": 360}      (also moved, stationary, ended, cancelled; "finger": 0)
//   {"t": 2.0, "key": "N", "down": true}
//   {"t": 2.5, "mouse": "down", "x": 10, "y": 20}          (also move, up; "button": 0)
//   {"t": 3.0, "button": "Nitro", "down": true}             (a virtual button)
// Screen positions are pixels from the bottom-left corner, +y up.
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>

#include "platform/input/input.hpp"

namespace sy {

class App;

struct InputEvent {
    enum class Kind { Click, Touch, Key, Mouse, Button };
    double t = 0.0;
    Kind kind = Kind::Click;
    std::string target;  // click path, key name or button name
    TouchPhase phase = TouchPhase::Began;
    int finger = 0;
    int mouse_button = 0;
    std::string mouse_action;  // down, move, up
    bool down = true;
    glm::vec2 position{0.0f};
};

// Parses a timeline; on a malformed event returns false with "event N: reason" in `error`.
bool parse_timeline(const nlohmann::json& doc, std::vector<InputEvent>& out, std::string& error);
bool load_timeline_file(const std::string& path, std::vector<InputEvent>& out, std::string& error);

// Feeds due events into the App's input at the start of each frame.
class TimelinePlayer {
public:
    TimelinePlayer(App& app, std::vector<InputEvent> events);
    void feed();
    bool finished() const { return next_ >= events_.size(); }

private:
    void click(const std::string& path);
    App& app_;
    std::vector<InputEvent> events_;
    size_t next_ = 0;
};

// Clicks the UI object at `path` as a player would: false (and a warning) if it is missing, inactive or
// takes no click.
bool click_object(App& app, const std::string& path);

}  // namespace sy
