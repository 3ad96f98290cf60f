/*
 * Translates the state of keys and pad inputs into driving actions, and stores that mapping as
 * JSON text in the preferences. A fixed table gives each action its stored name, its label and its
 * default inputs. of() reads the stored text once, through from_text and from_json, and from then
 * on returns the same object held in the App's state. Changes made to that object therefore count
 * at once, but reach the preferences only through save(). The queries value, analogue, pressed and
 * released keep nothing between calls; they ask Input each time.
 */
#include "platform/input/bindings.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/device/prefs.hpp"
#include "platform/input/input.hpp"
#include "platform/scene/app.hpp"

namespace sy {

namespace {

// `name` is the key in the stored text, so renaming one makes older entries fail with "no such
// action"; `label` plays no part in storage.
struct ActionInfo {
    const char* name;
    const char* label;
    Binding defaults;
};

// Rows are found by the number of the Action, so their order must be that of the enum.
const std::array<ActionInfo, kActionCount>& action_table() {
    static const std::array<ActionInfo, kActionCount> table{{
        {"Throttle", "Throttle", {{"Up", "W"}, {"righttrigger"}}},
        {"Brake", "Brake / reverse", {{"Down", "S"}, {"lefttrigger"}}},
        {"SteerLeft", "Steer left", {{"Left", "A"}, {"-leftx", "dpleft"}}},
        {"SteerRight", "Steer right", {{"Right", "D"}, {"+leftx", "dpright"}}},
        {"Nitro", "Nitro", {{"N", "Space"}, {"a"}}},
        {"Handbrake", "Handbrake", {{"LeftShift"}, {"b"}}},
        {"Camera", "Camera", {{"C"}, {"x"}}},
        {"Pause", "Pause", {{"P"}, {"start"}}},
    }};
    return table;
}

// from_json refuses a pad input that is not in this list, so taking a name out makes a stored
// entry that uses it unreadable as a whole.
const std::vector<std::string>& pad_buttons() {
    static const std::vector<std::string> names{"a",         "b",          "x",           "y",           "back",
                                                "guide",     "start",      "leftstick",   "rightstick",  "leftshoulder",
                                                "rightshoulder", "dpup",   "dpdown",      "dpleft",      "dpright",
                                                "misc1",     "paddle1",    "paddle2",     "paddle3",     "paddle4",
                                                "touchpad",  "lefttrigger", "righttrigger", "-leftx",    "+leftx",
                                                "-lefty",    "+lefty",     "-rightx",     "+rightx",     "-righty",
                                                "+righty"};
    return names;
}

// The travel of a trigger or a stick half, 0..1 past a dead zone (a stick at rest is never quite at zero),
// or -1 when `input` is a plain button.
float axis_travel(const std::string& input, const Input& in) {
    // The rest of the travel is stretched over 0..1: 0.05 gives 0, 0.525 gives 0.5 and 1 gives 1.
    if (input == "lefttrigger" || input == "righttrigger") {
        const float v = in.pad_axis(input);
        return std::clamp((v - 0.05f) / 0.95f, 0.0f, 1.0f);
    }
    // The sign picks the half and the rest names the axis. With leftx at -0.575, "-leftx" gives
    // (0.575 - 0.15) / 0.85 = 0.5, while "+leftx" is clamped to 0.
    if (input.size() > 1 && (input[0] == '-' || input[0] == '+')) {
        const float v = in.pad_axis(input.substr(1)) * (input[0] == '-' ? -1.0f : 1.0f);
        constexpr float dead = 0.15f;
        return std::clamp((v - dead) / (1.0f - dead), 0.0f, 1.0f);
    }
    // Lies outside 0..1, so callers can tell a button from an axis at rest, which gives 0.
    return -1.0f;
}

// Key names as the platform gives them: letters, digits and SDL's names without spaces.
bool plausible_key(const std::string& k) {
    // Checks the form only, not that such a key exists: "LeftShift" passes, "Left Shift" fails on
    // its space.
    if (k.empty() || k.size() > 32) return false;
    return std::all_of(k.begin(), k.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

// Removing `v` first keeps the list free of duplicates. With at most two, {"Up", "W"} becomes
// {"W", "Up"} for "W", and {"I", "Up"} for "I", where the last one falls out.
void bind_first(std::vector<std::string>& list, const std::string& v, size_t max) {
    list.erase(std::remove(list.begin(), list.end(), v), list.end());
    list.insert(list.begin(), v);
    if (list.size() > max) list.resize(max);
}

// `loaded` records that reading was tried, not that it worked.
struct StoredBindings {
    bool loaded = false;
    InputBindings bindings;
};

}  // namespace

// from_json also starts from these defaults, which is how an action left out of the stored text
// keeps its own.
InputBindings::InputBindings() {
    for (int i = 0; i < kActionCount; ++i) bindings_[static_cast<size_t>(i)] = action_table()[static_cast<size_t>(i)].defaults;
}

// Action::Count has no row: at() throws for it, whereas get() indexes without a check.
const char* InputBindings::name(Action a) { return action_table().at(static_cast<size_t>(a)).name; }
const char* InputBindings::label(Action a) { return action_table().at(static_cast<size_t>(a)).label; }

bool InputBindings::is_pad_input(const std::string& input) {
    const auto& names = pad_buttons();
    return std::find(names.begin(), names.end(), input) != names.end();
}

// Neither the name nor a clash is checked here. The name must be one that from_json accepts, or
// the saved entry will be refused when it is next read.
void InputBindings::bind_key(Action a, const std::string& key) {
    bind_first(bindings_[static_cast<size_t>(a)].keys, key, kMaxKeys);
}

void InputBindings::bind_pad(Action a, const std::string& input) {
    bind_first(bindings_[static_cast<size_t>(a)].pad, input, kMaxPad);
}

// The action itself is left out, so giving it a key it already has is no clash. With the defaults,
// asking for Nitro and "W" returns Throttle.
std::vector<Action> InputBindings::key_clashes(Action a, const std::string& key) const {
    std::vector<Action> out;
    for (int i = 0; i < kActionCount; ++i) {
        const auto& keys = bindings_[static_cast<size_t>(i)].keys;
        if (static_cast<Action>(i) != a && std::find(keys.begin(), keys.end(), key) != keys.end()) out.push_back(static_cast<Action>(i));
    }
    return out;
}

std::vector<Action> InputBindings::pad_clashes(Action a, const std::string& input) const {
    std::vector<Action> out;
    for (int i = 0; i < kActionCount; ++i) {
        const auto& pad = bindings_[static_cast<size_t>(i)].pad;
        if (static_cast<Action>(i) != a && std::find(pad.begin(), pad.end(), input) != pad.end()) out.push_back(static_cast<Action>(i));
    }
    return out;
}

// A held key gives full value whatever the pad does. Among pad inputs the strongest counts, they
// are not added: a stick half at 0.4 gives 0.4, and 1 once the d-pad button of the same action is
// down too.
float InputBindings::value(Action a, const Input& in) const {
    const Binding& b = get(a);
    float v = 0.0f;
    for (const auto& k : b.keys)
        if (in.get_key(k)) return 1.0f;
    for (const auto& p : b.pad) {
        const float t = axis_travel(p, in);
        v = std::max(v, t >= 0.0f ? t : (in.get_pad_button(p) ? 1.0f : 0.0f));
    }
    return v;
}

// Follows value(): a held key or plain button sets the full value, so the answer is false even
// with a stick pushed. An axis inside its dead zone does not count either.
bool InputBindings::analogue(Action a, const Input& in) const {
    const Binding& b = get(a);
    for (const auto& k : b.keys)
        if (in.get_key(k)) return false;
    bool axis = false;
    for (const auto& p : b.pad) {
        const float t = axis_travel(p, in);
        if (t < 0.0f && in.get_pad_button(p)) return false;
        if (t > 0.0f) axis = true;
    }
    return axis;
}

// Each input counts by itself: a second key of the action going down gives true again while the
// first is still held.
bool InputBindings::pressed(Action a, const Input& in) const {
    const Binding& b = get(a);
    return std::any_of(b.keys.begin(), b.keys.end(), [&](const std::string& k) { return in.get_key_down(k); }) ||
           std::any_of(b.pad.begin(), b.pad.end(), [&](const std::string& p) { return in.get_pad_button_down(p); });
}

// True does not mean that the action has ended: with Up and W both held, letting go of W gives
// true while value() is still 1.
bool InputBindings::released(Action a, const Input& in) const {
    const Binding& b = get(a);
    return std::any_of(b.keys.begin(), b.keys.end(), [&](const std::string& k) { return in.get_key_up(k); }) ||
           std::any_of(b.pad.begin(), b.pad.end(), [&](const std::string& p) { return in.get_pad_button_up(p); });
}

// An action without inputs is written with empty lists, so it comes back unbound and not with its
// defaults. Parsing into a plain json sorts the actions by name, so the order of the table is not
// kept.
nlohmann::json InputBindings::to_json() const {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (int i = 0; i < kActionCount; ++i) {
        const Binding& b = bindings_[static_cast<size_t>(i)];
        doc[name(static_cast<Action>(i))] = {{"keys", b.keys}, {"pad", b.pad}};
    }
    return nlohmann::json::parse(doc.dump());
}

// Everything is gathered in `read` and moved to `out` at the very end, so on false `out` is as it
// was.
bool InputBindings::from_json(const nlohmann::json& doc, InputBindings& out, std::string& error) {
    InputBindings read;
    if (!doc.is_object()) {
        error = "expected an object of actions";
        return false;
    }
    for (const auto& [action_name, entry] : doc.items()) {
        int index = -1;
        for (int i = 0; i < kActionCount; ++i)
            if (action_name == action_table()[static_cast<size_t>(i)].name) index = i;
        const std::string where = "\"" + action_name + "\"";
        if (index < 0) {
            error = where + ": no such action";
            return false;
        }
        if (!entry.is_object()) {
            error = where + ": expected an object with \"keys\" and \"pad\"";
            return false;
        }
        // Starts empty, not from the defaults: {"Nitro": {"keys": ["N"]}} leaves Nitro without any
        // pad input.
        Binding b;
        for (const auto& [field, list] : entry.items()) {
            const bool keys = field == "keys";
            if (!keys && field != "pad") {
                error = where + ": \"" + field + "\": no such field";
                return false;
            }
            const size_t max = keys ? kMaxKeys : kMaxPad;
            // The length is checked before repeats are dropped: ["N", "N"] is read as one key, but
            // three times "N" is refused.
            if (!list.is_array() || list.size() > max) {
                error = where + ": \"" + field + "\": expected a list of at most " + std::to_string(max) + " names";
                return false;
            }
            for (const auto& v : list) {
                // The type test must come first, as get<std::string>() throws on a value that is
                // not text.
                const bool ok = v.is_string() && (keys ? plausible_key(v.get<std::string>()) : is_pad_input(v.get<std::string>()));
                if (!ok) {
                    error = where + ": \"" + field + "\": " + (v.is_string() ? "\"" + v.get<std::string>() + "\"" : v.dump()) +
                            (keys ? " is not a key name" : " is not a pad input");
                    return false;
                }
                auto& target = keys ? b.keys : b.pad;
                if (std::find(target.begin(), target.end(), v.get<std::string>()) == target.end()) target.push_back(v.get<std::string>());
            }
        }
        read.bindings_[static_cast<size_t>(index)] = std::move(b);
    }
    out = std::move(read);
    return true;
}

bool InputBindings::from_text(const std::string& text, InputBindings& out, std::string& error) {
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    return from_json(doc, out, error);
}

InputBindings& InputBindings::of(App& app) {
    auto& stored = app.state<StoredBindings>();
    if (stored.loaded) return stored.bindings;
    // Set before reading, so a broken entry is warned about once and not at every call.
    stored.loaded = true;
    Prefs& prefs = app.prefs();
    if (!prefs.has_key(kPrefKey)) return stored.bindings;
    std::string error;
    InputBindings read;
    if (from_text(prefs.get_string(kPrefKey), read, error))
        stored.bindings = std::move(read);
    else
        app.log().warning(prefs.path() + ": \"" + kPrefKey + "\": " + error + "; the default controls are used");
    return stored.bindings;
}

void InputBindings::save(App& app) {
    Prefs& prefs = app.prefs();
    // of() reads the stored entry first if nobody has yet, so saving early does not replace a good
    // entry with the defaults.
    prefs.set_string(kPrefKey, of(app).to_json().dump());
    // The result is not needed here: Prefs keeps the text in memory after a failed write and calls
    // its own failure listener.
    prefs.save();
}

}  // namespace sy
