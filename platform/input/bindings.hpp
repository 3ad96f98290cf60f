#pragma once
// The player's controls: for each driving action, the keys and the pad inputs that give it. The controls page
// of the settings window rebinds them; they are kept in the preferences ("INPUT_BINDINGS", a JSON text) and
// read back strictly: an entry that does not read whole leaves the defaults in place, with one warning.
//
// A pad input is a pad button ("a", "dpleft"), a trigger ("righttrigger") or a stick half ("-leftx",
// "+leftx"), as Input names them. A trigger or stick half gives its travel (0..1, past a small dead zone),
// everything else all or nothing.
//
//   const InputBindings& b = InputBindings::of(app);
//   float gas = b.value(Action::Throttle, app.input());   // 0..1
//   if (b.pressed(Action::Nitro, app.input())) ...
//
// The stored entry, one object per action (an action left out keeps its default):
//   {"Throttle": {"keys": ["Up", "W"], "pad": ["righttrigger"]}, "Nitro": {"keys": ["N"], "pad": ["a"]}}
#include <array>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace sy {

class App;
class Input;

enum class Action { Throttle, Brake, SteerLeft, SteerRight, Nitro, Handbrake, Camera, Pause, Count };
constexpr int kActionCount = static_cast<int>(Action::Count);

struct Binding {
    std::vector<std::string> keys;  // at most kMaxKeys
    std::vector<std::string> pad;   // at most kMaxPad
    bool operator==(const Binding&) const = default;
};

class InputBindings {
public:
    static constexpr int kMaxKeys = 2;
    static constexpr int kMaxPad = 2;
    static constexpr const char* kPrefKey = "INPUT_BINDINGS";

    InputBindings();  // the defaults

    // "Throttle", "SteerLeft", ... (the stored names) and the labels the controls page shows.
    static const char* name(Action a);
    static const char* label(Action a);
    // Whether `input` names a pad input Input knows (a button, a trigger or a stick half).
    static bool is_pad_input(const std::string& input);

    const Binding& get(Action a) const { return bindings_[static_cast<size_t>(a)]; }
    // Binds `key` as the action's first key (the one the page shows first); the action's other key stays
    // unless it is the same. Binding a pad input works the same way.
    void bind_key(Action a, const std::string& key);
    void bind_pad(Action a, const std::string& input);
    // The other actions that `key` (or pad input) gives too.
    std::vector<Action> key_clashes(Action a, const std::string& key) const;
    std::vector<Action> pad_clashes(Action a, const std::string& input) const;
    bool operator==(const InputBindings& o) const { return bindings_ == o.bindings_; }

    // 0..1: how far the action is asked for now.
    float value(Action a, const Input& in) const;
    bool held(Action a, const Input& in) const { return value(a, in) >= 0.5f; }
    // Whether the value comes from a trigger or stick this frame (it needs no smoothing then).
    bool analogue(Action a, const Input& in) const;
    // A key or pad input of the action went down (up) this frame.
    bool pressed(Action a, const Input& in) const;
    bool released(Action a, const Input& in) const;

    nlohmann::json to_json() const;
    // Reads a stored entry strictly; false with the reason in `error` ("\"Nitro\": \"pad\": ...").
    static bool from_json(const nlohmann::json& doc, InputBindings& out, std::string& error);
    static bool from_text(const std::string& text, InputBindings& out, std::string& error);

    // The run's bindings: read from the preferences at first use (defaults and one warning when the entry
    // is broken).
    static InputBindings& of(App& app);
    // Stores the run's bindings in the preferences and writes them out.
    static void save(App& app);

private:
    std::array<Binding, kActionCount> bindings_;
};

}  // namespace sy
