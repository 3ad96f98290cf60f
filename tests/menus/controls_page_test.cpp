// The settings window's controls page as shipped: rebinding a key and a pad input by pressing them, the
// warning on a clash, the defaults back, the vibration setting, and all of it still there after a restart.
#include "menus/controls_page.hpp"

#include "platform/input/bindings.hpp"
#include "platform/ui/toggle.hpp"
#include "tests/menus/menu_support.hpp"

namespace sy::test {
namespace {

// Ends in a slash so that a row or control name can be appended directly. It is a plain C string,
// so one side of each + has to be a std::string.
constexpr const char* kPage = "Canvas/ControlsWindow/Card/";

class ControlsPageTest : public MenuTest {
protected:
    // Takes the player's way in: hub, settings, controls. The step after each click lets the
    // window open before the next click or check.
    void open_page() {
        open_hub();
        ASSERT_TRUE(click("Canvas/TopBar/Settings"));
        step();
        ASSERT_TRUE(click("Canvas/SettingsWindow/Card/Controls"));
        step();
        ASSERT_TRUE(active("Canvas/ControlsWindow"));
    }
    // The result is dereferenced unchecked, so call this only once open_page() has succeeded.
    ControlsPage& page() { return *obj("Canvas/ControlsWindow")->get_component<ControlsPage>(); }
    std::string label(const std::string& row, const char* column) { return text_of(kPage + std::string("Rows/") + row + "/" + column + "/Label"); }
    // Sends the press and the release in two separate frames. Each hook is removed after its one
    // step, or it would repeat its event in every later frame; pop_back() relies on no other hook
    // being added meanwhile.
    void pad_press(const std::string& b) {
        auto& hooks = app().frame_start_hooks();
        for (bool down : {true, false}) {
            hooks.push_back([this, b, down] { app().input().pad_button(0, b, down); });
            step();
            hooks.pop_back();
        }
    }
};

TEST_F(ControlsPageTest, AKeyAndAPadButtonAreReboundByPressingThemAndKeptAfterARestart) {
    open_page();
    EXPECT_EQ(label("Nitro", "Key"), "N / Space");
    EXPECT_EQ(label("Throttle", "Pad"), "RT");
    ASSERT_TRUE(click(kPage + std::string("Rows/Nitro/Key")));
    step();
    // While a row waits, this holds the action's number and the label shows dots; -1 means that
    // nothing is waiting.
    EXPECT_EQ(page().waiting_action(), static_cast<int>(Action::Nitro));
    EXPECT_EQ(label("Nitro", "Key"), "...");
    press_key("M");
    EXPECT_EQ(page().waiting_action(), -1);
    // The new key takes the first place and N moves to second, which pushes Space out.
    EXPECT_EQ(label("Nitro", "Key"), "M / N");
    EXPECT_EQ(page().message(), "Nitro: M");

    ASSERT_TRUE(click(kPage + std::string("Rows/Nitro/Pad")));
    step();
    pad_press("rightshoulder");
    EXPECT_EQ(label("Nitro", "Pad"), "RB / A");

    // The test never saves by itself, so the page must have stored both bindings when they were
    // made.
    restart_app();
    open_page();
    EXPECT_EQ(label("Nitro", "Key"), "M / N");
    EXPECT_EQ(label("Nitro", "Pad"), "RB / A");
    EXPECT_EQ(InputBindings::of(app()).get(Action::Nitro).keys, (std::vector<std::string>{"M", "N"}));
}

TEST_F(ControlsPageTest, AClashIsBoundWithAWarningAndEscapeKeepsTheOldBinding) {
    open_page();
    ASSERT_TRUE(click(kPage + std::string("Rows/Camera/Key")));
    step();
    // Space is Nitro's second default key. The clash only brings a warning: Camera still gets
    // Space in front of C.
    press_key("Space");
    EXPECT_EQ(page().message(), "Space is also Nitro!");
    EXPECT_EQ(label("Camera", "Key"), "Space / C");
    // Escape ends the wait and leaves the page open: the way back does not take that press.
    ASSERT_TRUE(click(kPage + std::string("Rows/Pause/Key")));
    step();
    press_key("Escape");
    EXPECT_EQ(page().waiting_action(), -1);
    EXPECT_EQ(label("Pause", "Key"), "P");
    EXPECT_TRUE(active("Canvas/ControlsWindow"));
    press_key("Escape");
    EXPECT_FALSE(active("Canvas/ControlsWindow")) << "with nothing waiting, Escape closes the page";
}

TEST_F(ControlsPageTest, ResetPutsTheDefaultsBackAndTheVibrationToggleIsTheSaves) {
    open_page();
    ASSERT_TRUE(click(kPage + std::string("Rows/Throttle/Key")));
    step();
    // Moves Throttle off its defaults first, so the reset has something to undo.
    press_key("I");
    ASSERT_TRUE(click(kPage + std::string("Defaults")));
    step();
    EXPECT_EQ(label("Throttle", "Key"), "Up / W");
    // Compares the whole set with a fresh one, not just the row that was changed.
    EXPECT_TRUE(InputBindings::of(app()) == InputBindings());

    ASSERT_TRUE(obj(kPage + std::string("Vibration/Toggle"))->get_component<Toggle>()->isOn);
    ASSERT_TRUE(click(kPage + std::string("Vibration/Toggle")));
    // Checked twice, in memory and in the save file, since a setting changed only in memory would
    // be lost at a restart.
    EXPECT_FALSE(SaveData::Instance().usevibration);
    EXPECT_FALSE(saved()["usevibration"].get<bool>()) << "saved at once";
    EXPECT_EQ(text_of(kPage + std::string("Vibration/Toggle/Label")), "OFF");
}

}  // namespace
}  // namespace sy::test
