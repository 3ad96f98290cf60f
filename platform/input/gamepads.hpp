#pragma once
// Gamepads through SDL's game-controller layer: every pad SDL knows a mapping for (its built-in community
// database, plus "gamecontrollerdb.txt" in the data folder when there is one) is opened when it is plugged in
// and closed when it goes, and its buttons and axes reach Input under SDL's names (input.hpp). Each pad gets
// the lowest free id from 0 while it is connected.
//
// In a window the runner's event pump hands the controller events over (feed_sdl_event); without one (a
// headless run, a test) the module pumps SDL's controller events itself at the end of each frame. Either
// way a change reaches Input at the start of the next frame.
//
// Virtual pads: attach_virtual() plugs in a real SDL game controller without hardware (SDL's virtual
// joysticks), which the input timeline and the tests drive as a player would a pad; what the game asks of
// its rumble is recorded (virtual_rumble).
#include <map>
#include <memory>
#include <string>

#include "platform/scene/engine_system.hpp"

union SDL_Event;
struct _SDL_GameController;

namespace sy {

class App;

class Gamepads : public EngineSystem {
public:
    explicit Gamepads(App& app);
    ~Gamepads() override;
    int order() const override { return -100; }
    void end_of_frame() override;

    // True when SDL's game-controller layer started.
    bool available() const { return started_; }
    int connected_count() const { return static_cast<int>(pads_.size()); }
    // The connected pads' names by id.
    std::map<int, std::string> names() const;

    // Takes a controller event (device added or removed, button, axis); false for other events.
    bool handle(const SDL_Event& e);
    // Reads SDL's pending controller events (when no window pumps them).
    void pump();

    // Rumble on every connected pad: `low` and `high` 0..1 for the two motors, for `seconds`.
    void rumble(float low, float high, float seconds);

    // Virtual pads, by a handle from 0 in the order they were attached; -1 when SDL refuses. The pad
    // connects (and gets its pad id) with the next pump.
    int attach_virtual(const std::string& name = "Virtual Pad");
    bool detach_virtual(int handle);
    bool set_virtual_button(int handle, const std::string& button, bool down);
    bool set_virtual_axis(int handle, const std::string& axis, float value);
    struct Rumble {
        float low = 0.0f, high = 0.0f;
        int count = 0;  // rumbles asked for since the pad was attached (a stop counts too)
    };
    // The last rumble asked of a virtual pad.
    Rumble virtual_rumble(int handle) const;

private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        int instance = -1;  // SDL's joystick instance id
        std::string name;
    };
    struct VirtualPad;
    void open(int device_index);
    void close(int instance);
    int id_of(int instance) const;
    VirtualPad* virtual_pad(int handle) const;
    App& app_;
    bool started_ = false;
    std::map<int, Pad> pads_;  // by pad id
    std::map<int, std::unique_ptr<VirtualPad>> virtual_;  // by handle
    int next_virtual_ = 0;
};

}  // namespace sy
