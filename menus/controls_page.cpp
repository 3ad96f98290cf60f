/*
 * Shows each action's key and pad bindings in its row and lets the player replace them one at a
 * time. RebindKey and RebindPad both go through wait_for(), which captures input and marks the
 * action in waiting_; update() then polls for the answer, binds it, saves it and redraws the rows.
 * Every way out of a wait goes through stop_waiting(), which gives the input back. The vibration
 * switch is separate and lives in the save data.
 */
#include "menus/controls_page.hpp"

#include <map>

#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "platform/input/input.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"

namespace sy {

namespace {

const Color kMessageInk{0.29f, 0.31f, 0.34f, 1.0f};
const Color kWarningInk{0.9f, 0.35f, 0.0f, 1.0f};

// An input without an entry here is shown under its raw name. On the sticks' vertical axes minus
// is up, so "-lefty" reads "L stick up".
std::string pad_input_text(const std::string& p) {
    static const std::map<std::string, std::string> names{
        {"a", "A"}, {"b", "B"}, {"x", "X"}, {"y", "Y"}, {"back", "Back"}, {"guide", "Guide"}, {"start", "Start"},
        {"leftstick", "L3"}, {"rightstick", "R3"}, {"leftshoulder", "LB"}, {"rightshoulder", "RB"},
        {"dpup", "D-pad up"}, {"dpdown", "D-pad down"}, {"dpleft", "D-pad left"}, {"dpright", "D-pad right"},
        {"lefttrigger", "LT"}, {"righttrigger", "RT"}, {"-leftx", "L stick left"}, {"+leftx", "L stick right"},
        {"-lefty", "L stick up"}, {"+lefty", "L stick down"}, {"-rightx", "R stick left"}, {"+rightx", "R stick right"},
        {"-righty", "R stick up"}, {"+righty", "R stick down"}};
    auto it = names.find(p);
    return it == names.end() ? p : it->second;
}

// Two parts give "A / B"; an empty list gives "-", so an unbound action still shows something in
// its label.
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : " / ") + p;
    return out.empty() ? "-" : out;
}

std::string action_names(const std::vector<Action>& actions) {
    std::string out;
    for (Action a : actions) out += (out.empty() ? "" : ", ") + std::string(InputBindings::label(a));
    return out;
}

}  // namespace

void ControlsPage::describe(Describe<ControlsPage>& d) {
    d.field("rows", &ControlsPage::rows)
        .field("messageText", &ControlsPage::messageText)
        .field("vibrationToggle", &ControlsPage::vibrationToggle)
        .op("RebindKey", &ControlsPage::RebindKey)
        .op("RebindPad", &ControlsPage::RebindPad)
        .op("ResetToDefaults", &ControlsPage::ResetToDefaults)
        .op("SetVibration", &ControlsPage::SetVibration)
        .op("Refresh", &ControlsPage::Refresh);
}

std::string ControlsPage::key_text(const Binding& b) { return joined(b.keys); }

std::string ControlsPage::pad_text(const Binding& b) {
    std::vector<std::string> names;
    for (const auto& p : b.pad) names.push_back(pad_input_text(p));
    return joined(names);
}

void ControlsPage::on_enable() {
    // Set without notifying, so showing the saved value does not count as the player changing it.
    if (Toggle* t = vibrationToggle.get()) t->set_is_on_without_notify(SaveData::Instance().usevibration);
    show_vibration();
    say("", false);
    Refresh();
}

// Leaving the page in the middle of a wait must release the capture, since wait_for() turned it on
// and update() may no longer run to end it.
void ControlsPage::on_disable() { stop_waiting(); }

void ControlsPage::Refresh() {
    GameObject* root = rows.get();
    if (!root) return;
    const InputBindings& b = InputBindings::of(app());
    for (int i = 0; i < kActionCount; ++i) {
        const auto a = static_cast<Action>(i);
        // Rows are found by the action's name, not by the label players read, so row objects must
        // be named accordingly; an action without a row is skipped.
        GameObject* row = root->find_child(InputBindings::name(a));
        if (!row) continue;
        if (GameObject* t = row->find_child("Key/Label"))
            if (Text* text = t->get_component<Text>()) text->set_text(waiting_ == i && !waiting_pad_ ? "..." : key_text(b.get(a)));
        if (GameObject* t = row->find_child("Pad/Label"))
            if (Text* text = t->get_component<Text>()) text->set_text(waiting_ == i && waiting_pad_ ? "..." : pad_text(b.get(a)));
    }
}

void ControlsPage::say(const std::string& text, bool warning) {
    message_ = text;
    if (Text* t = messageText.get()) {
        t->set_text(text);
        t->color = warning ? kWarningInk : kMessageInk;
    }
}

void ControlsPage::wait_for(int action, bool pad) {
    // The index is cast to Action and used for lookups, so values outside 0 to kActionCount - 1
    // are dropped here. A call during another wait simply moves the wait to the new action.
    if (action < 0 || action >= kActionCount) return;
    waiting_ = action;
    waiting_pad_ = pad;
    wait_frame_ = app().time().frame_count;
    app().input().set_capture(true);
    const std::string label = InputBindings::label(static_cast<Action>(action));
    say(pad ? "Press a pad button for " + label + " (Escape: keep it)" : "Press a key for " + label + " (Escape: keep it)", false);
    Refresh();
}

void ControlsPage::RebindKey(int action) { wait_for(action, false); }
void ControlsPage::RebindPad(int action) { wait_for(action, true); }

// A waiting_ of -1 means no wait. The early return lets callers use this freely and releases the
// capture only when a wait had taken it.
void ControlsPage::stop_waiting() {
    if (waiting_ < 0) return;
    waiting_ = -1;
    app().input().set_capture(false);
}

void ControlsPage::update() {
    if (waiting_ < 0) return;
    // The press that asked for the wait (Enter, a pad's A) is not the answer.
    if (app().time().frame_count <= wait_frame_) return;
    const Input& in = app().input();
    // Tested before either device is read, so Escape cancels a pad wait as well and can never be
    // bound to an action from this page.
    if (in.get_key_down("Escape")) {
        stop_waiting();
        say("", false);
        Refresh();
        return;
    }
    std::string got;
    if (waiting_pad_) {
        // Inputs the bindings do not recognise are ignored and the wait goes on. If several arrive
        // in one frame, the last in the list wins.
        for (const auto& p : in.pad_buttons_down())
            if (InputBindings::is_pad_input(p)) got = p;
    } else {
        for (const auto& k : in.keys_down()) got = k;
    }
    if (got.empty()) return;
    // Copied first, because stop_waiting() resets waiting_ to -1.
    const auto action = static_cast<Action>(waiting_);
    const bool pad = waiting_pad_;
    stop_waiting();
    InputBindings& b = InputBindings::of(app());
    // Clashes only choose the message below: the new binding is made and saved either way, and the
    // player is warned in the other colour.
    const auto clashes = pad ? b.pad_clashes(action, got) : b.key_clashes(action, got);
    if (pad) b.bind_pad(action, got);
    else b.bind_key(action, got);
    InputBindings::save(app());
    const std::string shown = pad ? pad_input_text(got) : got;
    if (clashes.empty()) say(std::string(InputBindings::label(action)) + ": " + shown, false);
    else say(shown + " is also " + action_names(clashes) + "!", true);
    Refresh();
}

void ControlsPage::ResetToDefaults() {
    // Ends a pending wait first, so the next press is not taken as a binding on top of the
    // restored defaults.
    stop_waiting();
    InputBindings::of(app()) = InputBindings();
    InputBindings::save(app());
    say("The default controls are back", false);
    Refresh();
}

void ControlsPage::SetVibration(bool on) {
    // Stored before show_vibration(), which reads the ON or OFF label from the save data rather
    // than from the toggle.
    SaveData::Instance().usevibration = on;
    Vela_SaveLoad::SaveProgress();
    show_vibration();
}

void ControlsPage::show_vibration() {
    Toggle* t = vibrationToggle.get();
    if (!t) return;
    if (GameObject* l = t->game_object().find_child("Label"))
        if (Text* text = l->get_component<Text>()) text->set_text(SaveData::Instance().usevibration ? "ON" : "OFF");
}

}  // namespace sy
