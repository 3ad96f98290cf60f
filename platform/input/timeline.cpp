/*
 * Reads a JSON list of scripted inputs into InputEvents, then replays them against the App as game
 * time reaches them. parse_timeline checks each entry and sorts the list by time;
 * load_timeline_file puts file reading in front of it. TimelinePlayer walks that sorted list with
 * one index: feed hands each due event to Input, to click_object, or to pad_event for gamepads.
 * Pads stay in pads_ from connect to disconnect, so a pad must be connected before its buttons or
 * axes are used.
 */
#include "platform/input/timeline.hpp"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/input/gamepads.hpp"
#include "platform/scene/app.hpp"

namespace sy {

namespace {
// Names must match exactly, so "a" passes while "A" makes the whole timeline fail to parse.
bool is_pad_button_name(const std::string& b) {
    static const std::set<std::string> names{"a",         "b",          "x",      "y",      "back",   "guide",
                                             "start",     "leftstick",  "rightstick", "leftshoulder", "rightshoulder",
                                             "dpup",      "dpdown",     "dpleft", "dpright", "misc1",  "paddle1",
                                             "paddle2",   "paddle3",    "paddle4", "touchpad"};
    return names.count(b) != 0;
}

// Leaves `out` untouched when it returns false. The contains test has to come first, because
// indexing a const JSON object with a missing key is undefined. A number written as text, such as
// "1.5", is refused.
bool number(const nlohmann::json& e, const char* key, double& out) {
    if (!e.contains(key) || !e[key].is_number()) return false;
    out = e[key].get<double>();
    return true;
}
}  // namespace

// The first bad event ends the parse, and `out` then still holds the events read before it, so use
// `out` only when this returns true. An empty array is a valid timeline with no events.
bool parse_timeline(const nlohmann::json& doc, std::vector<InputEvent>& out, std::string& error) {
    out.clear();
    if (!doc.is_array()) {
        error = "the timeline must be a JSON array of events";
        return false;
    }
    for (size_t i = 0; i < doc.size(); ++i) {
        const auto& e = doc[i];
        // Gives false every time, so a check can fail in one statement with `return bad(...)`.
        // Events are numbered from 0: a fault in the third entry reads "event 2: ...".
        auto bad = [&](const std::string& why) {
            error = "event " + std::to_string(i) + ": " + why;
            return false;
        };
        if (!e.is_object()) return bad("expected an object");
        InputEvent ev;
        if (!number(e, "t", ev.t)) return bad("missing \"t\" (seconds)");
        if (ev.t < 0) return bad("\"t\" must not be negative");
        // Sets the position only when both coordinates are numbers; the caller words the error.
        auto position = [&]() {
            double x = 0, y = 0;
            if (!number(e, "x", x) || !number(e, "y", y)) return false;
            ev.position = {static_cast<float>(x), static_cast<float>(y)};
            return true;
        };
        // The order of these tests matters. Mouse and pad events may carry a "button" field of
        // their own, so "pad" and "mouse" must be tested before the plain "button" case, or
        // {"pad": "button", "button": "a"} would be read as a virtual button. An entry with
        // several of these keys counts as the first one tested.
        if (e.contains("click")) {
            if (!e["click"].is_string() || e["click"].get<std::string>().empty()) return bad("\"click\" needs an object path");
            ev.kind = InputEvent::Kind::Click;
            ev.target = e["click"].get<std::string>();
        } else if (e.contains("touch")) {
            if (!e["touch"].is_string()) return bad("\"touch\" needs a phase");
            const auto p = e["touch"].get<std::string>();
            if (p == "began") ev.phase = TouchPhase::Began;
            else if (p == "moved") ev.phase = TouchPhase::Moved;
            else if (p == "stationary") ev.phase = TouchPhase::Stationary;
            else if (p == "ended") ev.phase = TouchPhase::Ended;
            else if (p == "cancelled" || p == "canceled") ev.phase = TouchPhase::Canceled;
            else return bad("unknown touch phase \"" + p + "\"");
            // A position is required in each phase, including ended and cancelled.
            if (!position()) return bad("a touch needs \"x\" and \"y\"");
            if (e.contains("finger")) {
                // Only JSON integers pass: 1 is accepted, 1.0 is not. Without the field, finger 0
                // is used.
                if (!e["finger"].is_number_integer()) return bad("\"finger\" must be an integer");
                ev.finger = e["finger"].get<int>();
            }
            ev.kind = InputEvent::Kind::Touch;
        } else if (e.contains("key")) {
            if (!e["key"].is_string() || e["key"].get<std::string>().empty()) return bad("\"key\" needs a key name");
            // InputEvent starts with down = true, so a forgotten "down" would pass as a press if
            // it were not demanded here.
            if (!e.contains("down") || !e["down"].is_boolean()) return bad("a key event needs \"down\": true or false");
            ev.kind = InputEvent::Kind::Key;
            ev.target = e["key"].get<std::string>();
            ev.down = e["down"].get<bool>();
        } else if (e.contains("pad")) {
            if (!e["pad"].is_string()) return bad("\"pad\" needs connect, disconnect, button or axis");
            const auto what = e["pad"].get<std::string>();
            if (e.contains("id")) {
                if (!e["id"].is_number_integer() || e["id"].get<int>() < 0 || e["id"].get<int>() > 7)
                    return bad("\"id\" must be a pad number from 0 to 7");
                ev.pad = e["id"].get<int>();
            }
            if (what == "connect") {
                ev.kind = InputEvent::Kind::PadConnect;
                ev.target = "Virtual Pad";
                if (e.contains("name")) {
                    if (!e["name"].is_string() || e["name"].get<std::string>().empty()) return bad("\"name\" must be a text");
                    ev.target = e["name"].get<std::string>();
                }
            } else if (what == "disconnect") {
                ev.kind = InputEvent::Kind::PadDisconnect;
            } else if (what == "button") {
                if (!e.contains("button") || !e["button"].is_string() || !is_pad_button_name(e["button"].get<std::string>()))
                    return bad("a pad button event needs \"button\": a, b, x, y, back, guide, start, leftstick, rightstick, "
                               "leftshoulder, rightshoulder, dpup, dpdown, dpleft or dpright");
                if (!e.contains("down") || !e["down"].is_boolean()) return bad("a pad button event needs \"down\": true or false");
                ev.kind = InputEvent::Kind::PadButton;
                ev.target = e["button"].get<std::string>();
                ev.down = e["down"].get<bool>();
            } else if (what == "axis") {
                static const std::set<std::string> axes{"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
                if (!e.contains("axis") || !e["axis"].is_string() || !axes.count(e["axis"].get<std::string>()))
                    return bad("a pad axis event needs \"axis\": leftx, lefty, rightx, righty, lefttrigger or righttrigger");
                double v = 0;
                // The range test is written in the negative so that NaN, which fails both
                // comparisons, is refused too. Triggers share the -1 to 1 check with the sticks.
                if (!number(e, "value", v) || !(v >= -1.0 && v <= 1.0)) return bad("a pad axis event needs \"value\" from -1 to 1");
                ev.kind = InputEvent::Kind::PadAxis;
                ev.target = e["axis"].get<std::string>();
                ev.value = static_cast<float>(v);
            } else {
                return bad("unknown pad event \"" + what + "\" (connect, disconnect, button or axis)");
            }
        } else if (e.contains("mouse")) {
            if (!e["mouse"].is_string()) return bad("\"mouse\" needs down, move or up");
            ev.mouse_action = e["mouse"].get<std::string>();
            if (ev.mouse_action != "down" && ev.mouse_action != "move" && ev.mouse_action != "up")
                return bad("unknown mouse action \"" + ev.mouse_action + "\"");
            if (!position()) return bad("a mouse event needs \"x\" and \"y\"");
            if (e.contains("button")) {
                if (!e["button"].is_number_integer()) return bad("\"button\" must be an integer");
                ev.mouse_button = e["button"].get<int>();
            }
            ev.kind = InputEvent::Kind::Mouse;
        } else if (e.contains("button")) {
            if (!e["button"].is_string()) return bad("\"button\" needs a virtual button name");
            if (!e.contains("down") || !e["down"].is_boolean()) return bad("a button event needs \"down\": true or false");
            ev.kind = InputEvent::Kind::Button;
            ev.target = e["button"].get<std::string>();
            ev.down = e["down"].get<bool>();
        } else {
            return bad("expected one of \"click\", \"touch\", \"key\", \"mouse\", \"button\" or \"pad\"");
        }
        out.push_back(std::move(ev));
    }
    // The sort is stable, so events with equal times keep their order in the document: a key down
    // and a key up both at 1.0 still play as down, then up. feed relies on the ascending times.
    std::stable_sort(out.begin(), out.end(), [](const InputEvent& a, const InputEvent& b) { return a.t < b.t; });
    return true;
}

// If the file cannot be opened or parsed as JSON, `out` is left as it was; parse_timeline is what
// clears it.
bool load_timeline_file(const std::string& path, std::vector<InputEvent>& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // The false turns exceptions off, so bad text gives a discarded value that must be tested
    // before use. An empty file ends up there as well.
    auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
    if (doc.is_discarded()) {
        error = path + " is not valid JSON";
        return false;
    }
    return parse_timeline(doc, out, error);
}

// Events must already be sorted by time, as parse_timeline leaves them: feed stops at the first
// one not yet due. The App is held by reference and must outlive the player, whose destructor
// still uses it.
TimelinePlayer::TimelinePlayer(App& app, std::vector<InputEvent> events) : app_(app), events_(std::move(events)) {}

TimelinePlayer::~TimelinePlayer() {
    if (pads_.empty()) return;
    if (Gamepads* pads = app_.find_system<Gamepads>())
        for (const auto& [pad, handle] : pads_) pads->detach_virtual(handle);
}

bool click_object(App& app, const std::string& path) {
    GameObject* obj = app.find_by_path(path, true);
    if (!obj) {
        app.log().warning("Scripted click: no object at " + path);
        return false;
    }
    if (!obj->active_in_hierarchy()) {
        app.log().warning("Scripted click: " + path + " is not active");
        return false;
    }
    // Only the first live, enabled click handler in component order is called. Returning straight
    // after the call also means the list is not walked further once the handler has run.
    for (const auto& c : obj->components()) {
        if (c->destroyed() || !c->is_active_and_enabled()) continue;
        if (auto* h = dynamic_cast<PointerClickHandler*>(c.get())) {
            h->on_pointer_click();
            return true;
        }
    }
    app.log().warning("Scripted click: " + path + " takes no click");
    return false;
}

// Scripted pads are SDL virtual pads: what they do reaches the game the way a real pad's input does, at the
// start of the next frame.
void TimelinePlayer::pad_event(const InputEvent& e) {
    Gamepads& pads = app_.system<Gamepads>();
    const std::string which = "Scripted pad " + std::to_string(e.pad);
    auto it = pads_.find(e.pad);
    if (e.kind == InputEvent::Kind::PadConnect) {
        if (it != pads_.end()) {
            app_.log().warning(which + " is connected already");
            return;
        }
        // A negative handle is not stored, so later events for that pad only log that it is not
        // connected.
        if (const int handle = pads.attach_virtual(e.target); handle >= 0) pads_[e.pad] = handle;
        pads.pump();
        return;
    }
    if (it == pads_.end()) {
        app_.log().warning(which + " is not connected");
        return;
    }
    if (e.kind == InputEvent::Kind::PadDisconnect) {
        pads.detach_virtual(it->second);
        pads_.erase(it);
    } else if (e.kind == InputEvent::Kind::PadButton) {
        pads.set_virtual_button(it->second, e.target, e.down);
    } else {
        pads.set_virtual_axis(it->second, e.target, e.value);
    }
    pads.pump();
}

// In deterministic mode the frame about to run counts as 1/60 s further on: with unscaled_time at
// 29/60, now is 0.5 and an event at t = 0.5 plays in this frame. The 1e-9 margin absorbs rounding
// in that sum. After a long frame, all overdue events are fed at once, in order.
void TimelinePlayer::feed() {
    // Real game time of the frame about to run.
    const double now = app_.time().unscaled_time + (app_.time().deterministic ? 1.0 / 60.0 : 0.0);
    Input& in = app_.input();
    while (next_ < events_.size() && events_[next_].t <= now + 1e-9) {
        const InputEvent& e = events_[next_++];
        switch (e.kind) {
        // The result is ignored: a click that finds no taker logs a warning and the timeline goes
        // on.
        case InputEvent::Kind::Click: click_object(app_, e.target); break;
        case InputEvent::Kind::Touch: in.touch(e.finger, e.phase, e.position); break;
        case InputEvent::Kind::Key: in.key(e.target, e.down); break;
        case InputEvent::Kind::Button: in.virtual_button(e.target, e.down); break;
        case InputEvent::Kind::PadConnect:
        case InputEvent::Kind::PadDisconnect:
        case InputEvent::Kind::PadButton:
        case InputEvent::Kind::PadAxis: pad_event(e); break;
        case InputEvent::Kind::Mouse:
            if (e.mouse_action == "down") in.mouse_button(e.mouse_button, true, e.position);
            else if (e.mouse_action == "up") in.mouse_button(e.mouse_button, false, e.position);
            else in.mouse_move(e.position);
            break;
        }
    }
}

}  // namespace sy
