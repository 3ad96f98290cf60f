// The hub's settings and profile windows as shipped: stored preferences applied to the real audio and
// renderer, toggles, the control scheme, names in any script and avatars saved at once.
#include "menus/player_profile_window.hpp"
#include "menus/settings_window.hpp"

#include "core/vela_save_load.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/device/device.hpp"
#include "platform/device/prefs.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/vehicle/vehicle_settings.hpp"
#include "tests/menus/menu_support.hpp"

namespace sy::test {
namespace {

// Drives the hub's two windows by clicking scene objects found by path, then compares three places
// where a choice can land: the running systems, the preferences and the saved record. Settings
// tests begin with open_settings, which loads the hub and opens the window from its top bar. Where
// persistence matters, the test calls restart_app and open_hub and looks again, so what it then
// sees has to come from storage. The card prefixes are joined with a control's name to form the
// full path.
constexpr const char* kSettings = "Canvas/SettingsWindow/Card/";
constexpr const char* kProfile = "Canvas/ProfileWindow/Card/";

class WindowsTest : public MenuTest {
protected:
    // A failed ASSERT leaves just this helper, not the test that called it.
    void open_settings() {
        open_hub();
        ASSERT_TRUE(click("Canvas/TopBar/Settings"));
        step();
        ASSERT_TRUE(active("Canvas/SettingsWindow"));
    }
    // The named object and its Slider must exist, because both lookups are dereferenced unchecked.
    Slider& slider(const char* name) { return *obj(std::string(kSettings) + name)->get_component<Slider>(); }
    Toggle& toggle(const std::string& path) { return *obj(kSettings + path)->get_component<Toggle>(); }
    // Reads the source that plays on the hub's Menu object, so a check on it covers the applied
    // volume and not the slider's own value.
    float music_volume() { return obj("Menu")->get_component<AudioSource>()->volume; }
};

TEST_F(WindowsTest, TheFirstOpeningStoresAndAppliesLowQuality) {
    // Starting from 2 makes the drop to 0 visible as the window's doing.
    app().device().quality_level = 2;
    open_settings();
    // The default of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(app().prefs().get_int("GRAPHICS_QUALITY", -1), 0);
    EXPECT_EQ(app().device().quality_level, 0);
    EXPECT_TRUE(toggle("Quality/Low").isOn);
    EXPECT_FALSE(toggle("Quality/High").isOn);
    ASSERT_TRUE(click(std::string(kSettings) + "Quality/High"));
    // Unlike the volumes, quality is applied and stored by the toggle's click, with no press of
    // Save.
    EXPECT_EQ(app().device().quality_level, 2);
    EXPECT_EQ(app().prefs().get_int("GRAPHICS_QUALITY"), 2);
    EXPECT_FALSE(toggle("Quality/Low").isOn);
}

TEST_F(WindowsTest, SlidersChangeTheAudioAtOnceAndOnlySaveStoresThem) {
    open_settings();
    slider("Volume").set_value(0.25f);
    slider("Music").set_value(0.4f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f);
    EXPECT_FLOAT_EQ(music_volume(), 0.4f);
    // The sliders have already changed the sound here, so a missing key shows that moving them
    // does not store the value.
    EXPECT_FALSE(app().prefs().has_key("MASTER_VOLUME"));
    ASSERT_TRUE(click(std::string(kSettings) + "Save"));
    EXPECT_EQ(text_of(std::string(kSettings) + "Message"), "Settings Saved Successfully!");
    // Clicked after Save and not followed by another Save, so finding it after the restart shows
    // that the hand toggle stores itself.
    ASSERT_TRUE(click(std::string(kSettings) + "Hand/Left"));

    restart_app();
    open_hub();
    // Checked before the settings window is opened in this launch, so opening the window cannot be
    // what applied the volumes.
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.25f) << "the hub applies the stored volume";
    EXPECT_FLOAT_EQ(music_volume(), 0.4f);
    ASSERT_TRUE(click("Canvas/TopBar/Settings"));
    step();
    EXPECT_FLOAT_EQ(slider("Volume").value, 0.25f);
    EXPECT_FLOAT_EQ(slider("Music").value, 0.4f);
    EXPECT_TRUE(toggle("Hand/Left").isOn);
    EXPECT_FALSE(toggle("Hand/Right").isOn);
    EXPECT_EQ(app().prefs().get_int("LEFT_HANDED"), 1);
}

// The steering toggles pick the scheme, show which one is in force, and the choice outlives the launch.
TEST_F(WindowsTest, TheSteeringChoiceShowsAndIsKeptWithThePreferences) {
    open_settings();
    EXPECT_TRUE(toggle("Steering/Buttons").isOn) << "the vehicle package's default";
    EXPECT_FALSE(toggle("Steering/Wheel").isOn);
    ASSERT_TRUE(click(std::string(kSettings) + "Steering/Wheel"));
    EXPECT_EQ(VehicleSettings::of(app()).mobile_controls, MobileControls::SteeringWheel);
    EXPECT_TRUE(toggle("Steering/Wheel").isOn);
    EXPECT_FALSE(toggle("Steering/Buttons").isOn);
    // Called directly with an unknown number; it must leave the wheel in force and not fall back
    // to the default.
    obj("Canvas/SettingsWindow")->get_component<SettingsWindow>()->SetPlayerControls(7);  // no such scheme
    EXPECT_EQ(VehicleSettings::of(app()).mobile_controls, MobileControls::SteeringWheel);

    restart_app();
    open_hub();
    EXPECT_EQ(VehicleSettings::of(app()).mobile_controls, MobileControls::SteeringWheel) << "the hub applies the stored scheme";
    ASSERT_TRUE(click("Canvas/TopBar/Settings"));
    step();
    EXPECT_TRUE(toggle("Steering/Wheel").isOn);
    EXPECT_FALSE(toggle("Steering/Buttons").isOn);
    // Going back to the default needs its own restart: it shows that the stored wheel choice was
    // replaced, not just overridden for this launch.
    ASSERT_TRUE(click(std::string(kSettings) + "Steering/Buttons"));
    EXPECT_EQ(VehicleSettings::of(app()).mobile_controls, MobileControls::TouchButtons);
    restart_app();
    open_hub();
    EXPECT_EQ(VehicleSettings::of(app()).mobile_controls, MobileControls::TouchButtons);
}

// Reset progress asks twice; only the second yes wipes the record, and the hub starts again on the new one.
TEST_F(WindowsTest, ResetProgressAsksTwiceThenWipesTheRecord) {
    open_settings();
    // Values far from a new record's 0 coins and level 1, saved first so that both a kept and a
    // wiped record can be recognised on disk.
    SaveData::Instance().Coins = 4321;
    SaveData::Instance().megarampModeLevel = 6;
    Vela_SaveLoad::SaveProgress();
    ASSERT_TRUE(click(std::string(kSettings) + "Reset"));
    step();
    ASSERT_TRUE(active("Canvas/ResetAskPanel"));
    ASSERT_TRUE(click("Canvas/ResetAskPanel/Card/Cancel"));
    step();
    EXPECT_FALSE(active("Canvas/ResetAskPanel"));
    EXPECT_EQ(saved()["Coins"], 4321);

    // Second round: yes to the first question swaps one panel for the other, and Keep must still
    // leave the 4321 coins.
    ASSERT_TRUE(click(std::string(kSettings) + "Reset"));
    step();
    ASSERT_TRUE(click("Canvas/ResetAskPanel/Card/Reset"));
    step();
    EXPECT_FALSE(active("Canvas/ResetAskPanel"));
    ASSERT_TRUE(active("Canvas/ResetConfirmPanel")) << "a second question before anything is lost";
    EXPECT_EQ(saved()["Coins"], 4321);
    ASSERT_TRUE(click("Canvas/ResetConfirmPanel/Card/Keep"));
    step();
    EXPECT_EQ(saved()["Coins"], 4321);

    // Third round, again from the Reset button, this time with yes to both questions.
    ASSERT_TRUE(click(std::string(kSettings) + "Reset"));
    step();
    ASSERT_TRUE(click("Canvas/ResetAskPanel/Card/Reset"));
    step();
    ASSERT_TRUE(click("Canvas/ResetConfirmPanel/Card/Yes"));
    step();
    EXPECT_EQ(saved()["Coins"], 0);
    EXPECT_EQ(saved()["megarampModeLevel"], 1);
    ASSERT_TRUE(step_until([this] { return log_has("Main menu ready with 0 coins"); }, 5.0)) << "the hub starts again";
    EXPECT_EQ(text_of("Canvas/TopBar/Coins/Value"), "0");
}

TEST_F(WindowsTest, NamesInAnyScriptAreTrimmedAndTooShortOnesRefused) {
    open_hub();
    ASSERT_TRUE(click("Canvas/TopBar/Profile"));
    step();
    // The reference is kept for the whole table, since the window is switched off and on again
    // between cases.
    InputField& field = *obj(std::string(kProfile) + "NameField")->get_component<InputField>();
    EXPECT_EQ(field.text, "(NO NAME)");
    // The stored name keeps its typed case and the top bar shows it in capitals. Length counts
    // characters after trimming: the no-break-space row has four characters but just one, é, once
    // trimmed, so it is refused, although é takes two bytes in UTF-8. Refused rows leave the last
    // two fields unused.
    struct Case {
        const char* typed;
        bool accepted;
        const char* stored;
        const char* shown;
    } cases[] = {{"  ab  ", false, "", ""}, {"Ace", true, "Ace", "ACE"}, {"  Zoë 山田 ", true, "Zoë 山田", "ZOË 山田"},
                 {"\u00a0\u00a0é\u00a0", false, "", ""}, {"Ирина", true, "Ирина", "ИРИНА"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A copy, because a refusal must leave the last accepted name: the fourth row has to find
        // "Zoë 山田" still there.
        const std::string before = SaveData::Instance().playerName;
        // An accepted save closes the window, so it is opened again for the next row.
        obj("Canvas/ProfileWindow")->set_active(true);
        field.set_text(c.typed);
        ASSERT_TRUE(click(std::string(kProfile) + "Save"));
        if (c.accepted) {
            EXPECT_EQ(SaveData::Instance().playerName, c.stored);
            EXPECT_EQ(saved()["playerName"], c.stored);
            EXPECT_EQ(text_of("Canvas/TopBar/Profile/Name"), c.shown);
            EXPECT_EQ(text_of(std::string(kProfile) + "Info"), "Profile Saved Successfully!");
            step_seconds(1.7);
            EXPECT_FALSE(active("Canvas/ProfileWindow")) << "the window closes after the toast";
        } else {
            EXPECT_EQ(SaveData::Instance().playerName, before);
            EXPECT_EQ(text_of(std::string(kProfile) + "Info"), "Please enter atleast 3 characters in the Name Field!");
            EXPECT_FALSE(active(std::string(kProfile) + "Message"));
            step_seconds(2.5);
        }
    }
}

TEST_F(WindowsTest, ChoosingAnAvatarSavesAtOnce) {
    open_hub();
    ASSERT_TRUE(click("Canvas/TopBar/Profile"));
    step();
    ASSERT_TRUE(click(std::string(kProfile) + "Avatars/Avatar6"));
    // No step runs between the click and these checks, so the click itself must write the record
    // and change both pictures.
    EXPECT_EQ(saved()["playerAvatarIndex"], 6);
    EXPECT_EQ(obj(std::string(kProfile) + "Preview")->get_component<Image>()->sprite, "textures/menus/avatar_6.png");
    EXPECT_EQ(obj("Canvas/TopBar/Profile/Avatar")->get_component<Image>()->sprite, "textures/menus/avatar_6.png");
}

}  // namespace
}  // namespace sy::test
