/*
 * Drives an on-screen button through Press, Release and deactivation, and checks the down, held
 * and up states that the app's shared Input reports under the button's name.
 */
#include "platform/input/input.hpp"
#include "platform/input/virtual_button_input.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {
namespace {

class VirtualButtonTest : public AppTest {};

TEST_F(VirtualButtonTest, PressAndReleaseGiveDownHeldAndUpEdges) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "NitroButton",
        "components": [{"type": "VirtualButtonInput", "buttonName": "Nitro"}]}]})"));
    auto* b = obj("NitroButton")->get_component<VirtualButtonInput>();
    Input& in = app().input();
    step();
    ASSERT_TRUE(b->call("Press"));  // as a pointer-down event list calls it
    EXPECT_TRUE(in.get_button_down("Nitro"));
    EXPECT_TRUE(in.get_button("Nitro"));
    // An edge lasts one frame: after this step the down edge is gone while the held state stays
    // until Release.
    step();
    EXPECT_FALSE(in.get_button_down("Nitro"));
    EXPECT_TRUE(in.get_button("Nitro"));
    ASSERT_TRUE(b->call("Release"));
    EXPECT_TRUE(in.get_button_up("Nitro"));
    EXPECT_FALSE(in.get_button("Nitro"));
    step();
    EXPECT_FALSE(in.get_button_up("Nitro"));
}

TEST_F(VirtualButtonTest, HidingAHeldButtonReleasesIt) {
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "Gas",
        "components": [{"type": "VirtualButtonInput", "buttonName": "Gas"}]}]})"));
    obj("Gas")->get_component<VirtualButtonInput>()->Press();
    step();
    // No step follows, so the release must happen during the deactivation itself. Otherwise a
    // hidden button would stay held with nothing left to let it go.
    obj("Gas")->set_active(false);
    EXPECT_FALSE(app().input().get_button("Gas"));
    EXPECT_TRUE(app().input().get_button_up("Gas"));
}

}  // namespace
}  // namespace sy::test
