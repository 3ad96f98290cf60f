#pragma once
// The settings window of the hub: master and music volume (live while dragging, stored on save), graphics
// quality, the hand for the on-screen driving controls and the control scheme. Volumes, quality and the
// control scheme live in the preferences store, so every screen opened later (and the next launch) applies them.
#include "platform/scene/behaviour.hpp"
#include "platform/scene/game_object.hpp"

namespace sy {

class App;
class AudioSource;
class Slider;
class Text;
class Toggle;

class SettingsWindow : public Behaviour {
public:
    Handle<Slider> volumeSlider;
    Handle<Slider> MusicVolumeSlider;
    Handle<AudioSource> bgSource;
    Handle<Toggle> low, medium, high;
    Handle<Toggle> leftHand, rightHand;
    Handle<Toggle> buttonsControls, wheelControls;  // the steering choice: touch buttons or the wheel
    Handle<Text> messageText;

    static void describe(Describe<SettingsWindow>& d);
    void awake() override;
    void on_enable() override;

    void Save();
    void SetVolume();
    void setMusicVolume();
    void SetPlayerControls(int controlsType);
    void SetGraphicsQuality(int index);
    void SetControlButtonsOrientation(int lefthanded);

    // The stored control scheme ("CONTROLS_TYPE", as SetPlayerControls takes it) applied to the vehicle
    // package; nothing when none is stored.
    static void ApplyStoredPlayerControls(App& app);
};

}  // namespace sy
