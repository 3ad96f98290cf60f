/*
 * Links the settings controls to the stored preferences and to the running audio, quality and
 * steering state. awake() wires the toggles, and on_enable() then fills the controls from the
 * preferences without triggering those listeners. A toggle choice takes effect and goes into the
 * preferences at once, while the volume methods change only the sound and leave storing to Save().
 */
#include "menus/settings_window.hpp"

#include <algorithm>

#include "core/helper.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/device/device.hpp"
#include "platform/device/prefs.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/vehicle/vehicle_settings.hpp"

namespace sy {

namespace {
// The steering choice as SetPlayerControls takes it: 0 the touch buttons, 1 the steering wheel.
constexpr const char* kControlsKey = "CONTROLS_TYPE";
}  // namespace

void SettingsWindow::describe(Describe<SettingsWindow>& d) {
    d.field("volumeSlider", &SettingsWindow::volumeSlider)
        .field("MusicVolumeSlider", &SettingsWindow::MusicVolumeSlider)
        .field("bgSource", &SettingsWindow::bgSource)
        .field("low", &SettingsWindow::low)
        .field("medium", &SettingsWindow::medium)
        .field("high", &SettingsWindow::high)
        .field("leftHand", &SettingsWindow::leftHand)
        .field("rightHand", &SettingsWindow::rightHand)
        .field("buttonsControls", &SettingsWindow::buttonsControls)
        .field("wheelControls", &SettingsWindow::wheelControls)
        .field("messageText", &SettingsWindow::messageText)
        .op("Save", &SettingsWindow::Save)
        .op("SetVolume", &SettingsWindow::SetVolume)
        .op("setMusicVolume", &SettingsWindow::setMusicVolume)
        .op("SetPlayerControls", &SettingsWindow::SetPlayerControls)
        .op("SetGraphicsQuality", &SettingsWindow::SetGraphicsQuality)
        .op("SetControlButtonsOrientation", &SettingsWindow::SetControlButtonsOrientation);
}

// The listeners are added here and not in on_enable, which would add another set each time the
// window opens.
void SettingsWindow::awake() {
    // Switching a toggle on applies its choice; switching it off does nothing.
    Handle<SettingsWindow> self(this);
    // The listener is held by the toggle, so it looks the window up through the handle on each
    // call instead of keeping a raw pointer. An unset toggle is skipped.
    auto on = [self](Handle<Toggle> t, auto apply) {
        if (Toggle* toggle = t.get())
            toggle->onValueChanged.add_listener([self, apply](bool value) {
                // Moving from one toggle to another can report both an off and an on. Acting only
                // on the on keeps a change from low to high from also applying quality 0.
                if (SettingsWindow* w = self.get())
                    if (value) apply(*w);
            });
    };
    on(low, [](SettingsWindow& w) { w.SetGraphicsQuality(0); });
    on(medium, [](SettingsWindow& w) { w.SetGraphicsQuality(1); });
    on(high, [](SettingsWindow& w) { w.SetGraphicsQuality(2); });
    on(leftHand, [](SettingsWindow& w) { w.SetControlButtonsOrientation(1); });
    on(rightHand, [](SettingsWindow& w) { w.SetControlButtonsOrientation(0); });
    on(buttonsControls, [](SettingsWindow& w) { w.SetPlayerControls(0); });
    on(wheelControls, [](SettingsWindow& w) { w.SetPlayerControls(1); });
}

// Values are set without notifying, since merely showing the stored state must not run the
// listeners and write it back as a new choice.
void SettingsWindow::on_enable() {
    Prefs& prefs = app().prefs();
    if (Slider* s = volumeSlider.get())
        s->set_value_without_notify(prefs.has_key("MASTER_VOLUME") ? prefs.get_float("MASTER_VOLUME") : AudioListener::volume());
    if (Slider* s = MusicVolumeSlider.get()) {
        // With neither a stored music volume nor a music source, the slider keeps the value it
        // has.
        if (prefs.has_key("BG_VOLUME")) s->set_value_without_notify(prefs.get_float("BG_VOLUME"));
        else if (AudioSource* music = bgSource.get()) s->set_value_without_notify(music->volume);
    }
    if (prefs.has_key("GRAPHICS_QUALITY")) {
        // Brings a stored number outside the three levels back into range, 5 to 2 and -1 to 0;
        // SetGraphicsQuality then stores the corrected value.
        const int q = std::clamp(prefs.get_int("GRAPHICS_QUALITY"), 0, 2);
        // All three go off first, so that exactly the one matching `q` is on afterwards.
        for (auto* t : {low.get(), medium.get(), high.get()})
            if (t) t->set_is_on_without_notify(false);
        SetGraphicsQuality(q);
        if (Toggle* t = (q == 2 ? high : q == 1 ? medium : low).get()) t->set_is_on_without_notify(true);
    } else {
        // With no stored choice, level 0 is applied and becomes the stored one.
        prefs.set_int("GRAPHICS_QUALITY", 0);
        prefs.save();
        SetGraphicsQuality(0);
        if (Toggle* t = low.get()) t->set_is_on_without_notify(true);
    }
    // Without a stored hand both toggles stay as they are. Only 1 selects the left hand; any other
    // number shows the right.
    if (prefs.has_key("LEFT_HANDED")) {
        for (auto* t : {leftHand.get(), rightHand.get()})
            if (t) t->set_is_on_without_notify(false);
        if (Toggle* t = (prefs.get_int("LEFT_HANDED") == 1 ? leftHand : rightHand).get()) t->set_is_on_without_notify(true);
    }
    // The steering toggles show the scheme in force: the stored one, or the vehicle package's default.
    ApplyStoredPlayerControls(app());
    const bool wheel = VehicleSettings::of(app()).mobile_controls == MobileControls::SteeringWheel;
    for (auto* t : {buttonsControls.get(), wheelControls.get()})
        if (t) t->set_is_on_without_notify(false);
    if (Toggle* t = (wheel ? wheelControls : buttonsControls).get()) t->set_is_on_without_notify(true);
}

// Changes what is heard but stores nothing, so the preference keeps its old value until Save()
// runs.
void SettingsWindow::SetVolume() {
    if (Slider* s = volumeSlider.get()) AudioListener::set_volume(s->get_value());
}

void SettingsWindow::setMusicVolume() {
    if (Slider* s = MusicVolumeSlider.get())
        if (AudioSource* music = bgSource.get()) music->volume = s->get_value();
}

void SettingsWindow::SetPlayerControls(int controlsType) {
    // Other numbers change nothing, so this method only ever stores 0 or 1.
    if (controlsType != 0 && controlsType != 1) return;
    VehicleSettings::of(app()).mobile_controls = controlsType == 0 ? MobileControls::TouchButtons : MobileControls::SteeringWheel;
    app().prefs().set_int(kControlsKey, controlsType);
    app().prefs().save();
}

// Needs only the App and no control of the window. A missing key or a number other than 0 and 1
// leaves the current scheme alone, and nothing is written back.
void SettingsWindow::ApplyStoredPlayerControls(App& app) {
    if (!app.prefs().has_key(kControlsKey)) return;
    const int stored = app.prefs().get_int(kControlsKey);
    if (stored == 0) VehicleSettings::of(app).mobile_controls = MobileControls::TouchButtons;
    else if (stored == 1) VehicleSettings::of(app).mobile_controls = MobileControls::SteeringWheel;
}

// Does not check the range itself: the toggles pass 0, 1 or 2 and on_enable clamps first, so a new
// caller must do likewise. Unlike the steering and hand choices, it sets the preference without
// calling save().
void SettingsWindow::SetGraphicsQuality(int index) {
    app().device().quality_level = index;
    app().prefs().set_int("GRAPHICS_QUALITY", index);
}

void SettingsWindow::SetControlButtonsOrientation(int lefthanded) {
    // Any nonzero argument becomes 1, the value on_enable compares with: 5 is stored as 1 and
    // shows as left-handed.
    const int stored = lefthanded != 0 ? 1 : 0;
    app().prefs().set_int("LEFT_HANDED", stored);
    app().prefs().save();
    app().log().log("asldksfjbfa f " + std::to_string(stored));
}

// Stores both volumes and applies them again, so sound and preferences agree even if a slider
// moved without its volume method being called.
void SettingsWindow::Save() {
    Prefs& prefs = app().prefs();
    // Without its slider the master volume is stored as it currently sounds, whereas the music
    // volume falls back to full, 1.0.
    const float master = volumeSlider.get() ? volumeSlider->get_value() : AudioListener::volume();
    const float music = MusicVolumeSlider.get() ? MusicVolumeSlider->get_value() : 1.0f;
    prefs.set_float("MASTER_VOLUME", master);
    prefs.set_float("BG_VOLUME", music);
    prefs.save();
    AudioListener::set_volume(master);
    if (AudioSource* src = bgSource.get()) src->volume = music;
    if (Text* t = messageText.get()) Helper::ShowMessage(*t, "Settings Saved Successfully!", Color(1.0f, 0.92f, 0.016f, 1.0f), 1.5f);
}

}  // namespace sy
