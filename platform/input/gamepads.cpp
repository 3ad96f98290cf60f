/*
 * Connects SDL's game controllers to Input and can also create virtual ones. Controller events
 * reach handle(), from outside or from pump(), which opens and closes pads and turns button and
 * axis events into queued PendingInput entries. Each open pad has a small id of its own, found
 * from SDL's instance id, since SDL's device indices shift as pads come and go. Virtual pads live
 * in a second map under their own handles; what is set on them goes through SDL and comes back as
 * events like those of a real pad. When SDL's controllers did not start, both maps stay empty and
 * the calls do nothing.
 */
#include "platform/input/gamepads.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/device/device.hpp"
#include "platform/input/input.hpp"
#include "platform/scene/app.hpp"

namespace sy {

// SDL keeps a pointer to `rumble` while the pad is attached, so the object must not move; that is
// why it is held through a unique_ptr.
struct Gamepads::VirtualPad {
    int instance = -1;
    SDL_Joystick* joystick = nullptr;  // held open so its buttons and axes can be set
    Rumble rumble;
};

namespace {

// SDL calls this in place of driving motors. `count` rises with every call, including one that
// sets both motors to zero; returning 0 reports success.
int SDLCALL record_virtual_rumble(void* userdata, Uint16 low, Uint16 high) {
    auto* r = static_cast<Gamepads::Rumble*>(userdata);
    r->low = static_cast<float>(low) / 65535.0f;
    r->high = static_cast<float>(high) / 65535.0f;
    ++r->count;
    return 0;
}

// The index is looked up anew for each use, because attaching or detaching another device can
// change it. -1 means the device is gone.
int device_index_of(int instance) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == instance) return i;
    return -1;
}

// A virtual pad's mapping reads a trigger over the joystick axis' whole range: released is its lowest end.
Sint16 virtual_axis_value(SDL_GameControllerAxis a, float value) {
    // 0 gives -32768, the released end, and 1 gives 32767. A stick is centred on 0 instead and
    // runs from -32767 to 32767.
    if (a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
        return static_cast<Sint16>(std::lround(std::clamp(value, 0.0f, 1.0f) * 65535.0f - 32768.0f));
    return static_cast<Sint16>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

Uint16 rumble_motor(float v) { return static_cast<Uint16>(std::lround(std::clamp(v, 0.0f, 1.0f) * 65535.0f)); }

}  // namespace

Gamepads::Gamepads(App& app) : app_(app) {
    // SDL counts these starts; the destructor gives back this one, and only if it worked.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        app_.log().warning(std::string("Gamepads: SDL's game controllers did not start: ") + SDL_GetError());
        return;
    }
    started_ = true;
    // SDL carries the community mapping database; a player's own file adds pads it does not know.
    const auto extra = std::filesystem::path(app_.device().persistent_data_path()) / "gamecontrollerdb.txt";
    std::error_code ec;
    if (std::filesystem::is_regular_file(extra, ec)) {
        const int added = SDL_GameControllerAddMappingsFromFile(extra.string().c_str());
        if (added < 0) app_.log().warning("Gamepads: " + extra.string() + " could not be read: " + SDL_GetError());
        else app_.log().log("Gamepads: " + std::to_string(added) + " mappings from " + extra.string());
    }
    // The pads already plugged in come as device-added events, like any later one.
}

Gamepads::~Gamepads() {
    if (!started_) return;
    // Pads and joysticks belong to the subsystem, so they are closed before it is shut down.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
    pads_.clear();
    for (auto& [handle, v] : virtual_) {
        if (v->joystick) SDL_JoystickClose(v->joystick);
        // Detaching comes before virtual_.clear(), which frees the rumble records SDL points to.
        if (const int index = device_index_of(v->instance); index >= 0) SDL_JoystickDetachVirtual(index);
    }
    virtual_.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::map<int, std::string> Gamepads::names() const {
    std::map<int, std::string> out;
    for (const auto& [id, pad] : pads_) out[id] = pad.name;
    return out;
}

// -1 means that no open pad has this instance; handle() drops button and axis events on that
// answer.
int Gamepads::id_of(int instance) const {
    for (const auto& [id, pad] : pads_)
        if (pad.instance == instance) return id;
    return -1;
}

void Gamepads::open(int device_index) {
    if (!SDL_IsGameController(device_index)) return;
    // A pad announced twice must not take a second id.
    if (id_of(SDL_JoystickGetDeviceInstanceID(device_index)) >= 0) return;
    SDL_GameController* c = SDL_GameControllerOpen(device_index);
    if (!c) {
        app_.log().warning(std::string("Gamepads: a pad could not be opened: ") + SDL_GetError());
        return;
    }
    // The lowest free id is taken: with pads 0, 1 and 2, unplugging 1 makes the next pad 1 again,
    // while the others keep their ids.
    int id = 0;
    while (pads_.count(id)) ++id;
    Pad pad;
    pad.controller = c;
    pad.instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    const char* name = SDL_GameControllerName(c);
    pad.name = name ? name : "Gamepad";
    app_.log().log("Gamepad " + std::to_string(id) + " connected: " + pad.name);
    pads_[id] = std::move(pad);
}

void Gamepads::close(int instance) {
    const int id = id_of(instance);
    if (id < 0) return;
    // The name and the controller are still needed here, so the entry is erased only after the log
    // line.
    SDL_GameControllerClose(pads_[id].controller);
    app_.log().log("Gamepad " + std::to_string(id) + " disconnected: " + pads_[id].name);
    pads_.erase(id);
    PendingInput e;
    e.kind = PendingInput::Kind::PadRemoved;
    e.id = id;
    app_.input().enqueue(std::move(e));
}

// True means that the event was a controller event, not that it had an effect: a button of a pad
// that is not open is dropped and still gives true.
bool Gamepads::handle(const SDL_Event& e) {
    if (!started_) return false;
    PendingInput in;
    switch (e.type) {
    // SDL puts a device index in `which` for an added pad, but an instance id in every other
    // controller event, hence the different arguments of open() and close().
    case SDL_CONTROLLERDEVICEADDED: open(e.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: close(e.cdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
        in.id = id_of(e.cbutton.which);
        if (in.id < 0 || !name) return true;
        in.kind = PendingInput::Kind::PadButton;
        in.text = name;
        in.down = e.type == SDL_CONTROLLERBUTTONDOWN;
        app_.input().enqueue(std::move(in));
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
        const char* name = SDL_GameControllerGetStringForAxis(axis);
        in.id = id_of(e.caxis.which);
        if (in.id < 0 || !name) return true;
        in.kind = PendingInput::Kind::PadAxis;
        in.text = name;
        // SDL's lowest value, -32768, would come out slightly below -1, so it is clamped.
        in.value = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
        app_.input().enqueue(std::move(in));
        return true;
    }
    default:
        // The remaining controller events, such as touchpad and sensor ones, are claimed but not
        // used.
        return e.type >= SDL_CONTROLLERAXISMOTION && e.type <= SDL_CONTROLLERSENSORUPDATE;
    }
}

void Gamepads::pump() {
    if (!started_) return;
    // SDL_PeepEvents does not gather new events by itself. Only the controller range is taken
    // below, so window and quit events stay queued for their own reader.
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERSENSORUPDATE) > 0) handle(e);
    // The joystick layer's own events say the same again; nobody reads them.
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED);
}

void Gamepads::end_of_frame() {
    // With a window the runner pumps every event (and hands these over) before each frame.
    if (app_.options().headless) pump();
}

void Gamepads::rumble(float low, float high, float seconds) {
    // The cast needs a value that is not negative: 0.25 s gives 250 ms, -1 gives 0 and 30 is cut
    // to 10000.
    const auto ms = static_cast<Uint32>(std::clamp(seconds, 0.0f, 10.0f) * 1000.0f);
    for (auto& [id, pad] : pads_) SDL_GameControllerRumble(pad.controller, rumble_motor(low), rumble_motor(high), ms);
}

// Returns a handle for the other virtual calls, not a pad id. The id is given later, when SDL's
// device-added event reaches open().
int Gamepads::attach_virtual(const std::string& name) {
    if (!started_) return -1;
    // A scripted pad plays on while the window is in the background, as the scripted keys do.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    auto v = std::make_unique<VirtualPad>();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With one joystick axis and button for each controller one, the controller enum values serve
    // directly as numbers in the SDL_JoystickSetVirtual calls.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name.c_str();
    desc.userdata = &v->rumble;
    desc.Rumble = record_virtual_rumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        app_.log().warning(std::string("Gamepads: no virtual pad: ") + SDL_GetError());
        return -1;
    }
    v->instance = SDL_JoystickGetDeviceInstanceID(index);
    v->joystick = SDL_JoystickOpen(index);
    // An axis left at 0 is the middle of a trigger's range and would read as half pressed.
    for (auto a : {SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_CONTROLLER_AXIS_TRIGGERRIGHT})
        SDL_JoystickSetVirtualAxis(v->joystick, a, virtual_axis_value(a, 0.0f));
    // The counter only goes up, so a handle is not used again after its pad is detached.
    const int handle = next_virtual_++;
    virtual_[handle] = std::move(v);
    return handle;
}

Gamepads::VirtualPad* Gamepads::virtual_pad(int handle) const {
    auto it = virtual_.find(handle);
    return it == virtual_.end() ? nullptr : it->second.get();
}

// The entry goes in any case; the result says whether SDL still listed the device. The entry in
// pads_ is removed later, by the device-removed event.
bool Gamepads::detach_virtual(int handle) {
    VirtualPad* v = virtual_pad(handle);
    if (!v) return false;
    if (v->joystick) SDL_JoystickClose(v->joystick);
    const int index = device_index_of(v->instance);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    virtual_.erase(handle);
    return index >= 0;
}

// Takes SDL's button names, such as "a" or "dpleft". True means that SDL accepted the state; Input
// hears of it once the resulting event has been handled.
bool Gamepads::set_virtual_button(int handle, const std::string& button, bool down) {
    VirtualPad* v = virtual_pad(handle);
    const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(button.c_str());
    if (!v || !v->joystick || b == SDL_CONTROLLER_BUTTON_INVALID) return false;
    return SDL_JoystickSetVirtualButton(v->joystick, b, down ? 1 : 0) == 0;
}

// Sticks take -1..1 and triggers 0..1; values outside are clamped, not refused.
bool Gamepads::set_virtual_axis(int handle, const std::string& axis, float value) {
    VirtualPad* v = virtual_pad(handle);
    const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(axis.c_str());
    if (!v || !v->joystick || a == SDL_CONTROLLER_AXIS_INVALID) return false;
    return SDL_JoystickSetVirtualAxis(v->joystick, a, virtual_axis_value(a, value)) == 0;
}

// Returns a copy, so it does not follow later rumbles; an unknown handle gives a default record.
Gamepads::Rumble Gamepads::virtual_rumble(int handle) const {
    const VirtualPad* v = virtual_pad(handle);
    return v ? v->rumble : Rumble{};
}

}  // namespace sy
