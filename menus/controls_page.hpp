#pragma once
// The controls page of the settings window: each driving action with its keys and its pad inputs. Pressing an
// action's key (or pad) button waits for the next key (or pad button, trigger or stick push) and binds it;
// Escape gives up the wait. A key or pad input that another action uses too is bound all the same, with a
// warning that names the other action. RESET puts every binding back to the defaults. Each change is kept at
// once with the preferences (platform/input/bindings.hpp). The vibration toggle is the save record's
// `usevibration`, which drives a pad's rumble on crashes and hard landings.
//
// Rows are found by action name under `rows` ("Throttle", "SteerLeft", ...), each with a "Key" and a "Pad"
// button whose "Label" text shows the binding.
#include <string>

#include "platform/input/bindings.hpp"
#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

class Text;
class Toggle;

class ControlsPage : public Behaviour {
public:
    Handle<GameObject> rows;
    Handle<Text> messageText;
    Handle<Toggle> vibrationToggle;

    static void describe(Describe<ControlsPage>& d);
    void on_enable() override;
    void on_disable() override;
    void update() override;

    void RebindKey(int action);
    void RebindPad(int action);
    void ResetToDefaults();
    void SetVibration(bool on);
    void Refresh();

    // The action waiting for a press, or -1.
    int waiting_action() const { return waiting_ < 0 ? -1 : waiting_; }
    bool waiting_for_pad() const { return waiting_pad_; }
    const std::string& message() const { return message_; }

    // How a binding shows on the page: "Up / W", "RT", "Left stick ←".
    static std::string key_text(const Binding& b);
    static std::string pad_text(const Binding& b);

private:
    void wait_for(int action, bool pad);
    void stop_waiting();
    void say(const std::string& text, bool warning);
    void show_vibration();
    int waiting_ = -1;
    bool waiting_pad_ = false;
    long long wait_frame_ = 0;
    std::string message_;
};

}  // namespace sy
