#include <gtest/gtest.h>

#include "platform/ui/animator.hpp"
#include "platform/ui/rect_transform.hpp"
#include "tests/ui/ui_test_support.hpp"

namespace sy::test {
namespace {

const char* kScene = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Counter", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "0"},
    {"type": "Animator", "defaultState": "Idle",
     "states": [{"name": "Idle"},
                {"name": "BLINK", "clip": "Blink", "duration": 0.5, "amplitude": 1, "loop": false, "next": "Idle"},
                {"name": "Walk", "clip": "Bob", "duration": 1, "amplitude": 10},
                {"name": "Hit", "clip": "Wobble", "duration": 0.4, "amplitude": 15, "axis": [0, 0, 1], "loop": false, "next": "Idle"},
                {"name": "Pulse", "clip": "Pulse", "duration": 1, "amplitude": 0.2}],
     "transitions": [{"parameter": "Trigger", "to": "Hit"},
                     {"parameter": "front", "to": "Hit"},
                     {"parameter": "Move", "when": "True", "to": "Walk"},
                     {"from": "Walk", "parameter": "Move", "when": "False", "to": "Idle"},
                     {"parameter": "level", "when": "Greater", "threshold": 2, "to": "Pulse"}]}]}]}]})";

class AnimatorTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(load_scene_json(kScene));
        step();
        anim = &comp<Animator>("Canvas/Counter");
        go = &object("Canvas/Counter");
    }
    Animator* anim = nullptr;
    GameObject* go = nullptr;
};

TEST_F(AnimatorTest, ParametersReadBackAsSet) {
    anim->set_bool("Move", true);
    anim->set_bool("up", true);
    anim->set_bool("down", false);
    anim->set_float("Speed", 2.5f);
    anim->set_integer("Lives", 3);
    anim->set_trigger("left");
    EXPECT_TRUE(anim->get_bool("Move"));
    EXPECT_TRUE(anim->get_bool("up"));
    EXPECT_FALSE(anim->get_bool("down"));
    EXPECT_FALSE(anim->get_bool("never set"));
    EXPECT_FLOAT_EQ(anim->get_float("Speed"), 2.5f);
    EXPECT_EQ(anim->get_integer("Lives"), 3);
    EXPECT_TRUE(anim->get_trigger("left")) << "a trigger no transition uses stays set";
}

TEST_F(AnimatorTest, TransitionsFollowTheTable) {
    EXPECT_EQ(anim->current_state(), "Idle");
    anim->set_bool("Move", true);
    step();
    EXPECT_EQ(anim->current_state(), "Walk");
    step(15);
    EXPECT_GT(go->local_position.y, 5) << "bobbing up a quarter into the cycle";
    anim->set_bool("Move", false);
    step();
    EXPECT_EQ(anim->current_state(), "Idle");
    EXPECT_FLOAT_EQ(go->local_position.y, 0) << "leaving a state puts the pose back";

    // A trigger fires once and is used up; the clip then runs out into its next state.
    anim->set_trigger("front");
    step();
    EXPECT_EQ(anim->current_state(), "Hit");
    EXPECT_FALSE(anim->get_trigger("front"));
    step(30);
    EXPECT_EQ(anim->current_state(), "Idle");

    anim->set_integer("level", 3);
    step();
    EXPECT_EQ(anim->current_state(), "Pulse");
}

TEST_F(AnimatorTest, BlinkFadesTheElementAndSpeedScalesTime) {
    anim->set_speed(2);
    anim->play("BLINK");
    EXPECT_EQ(anim->current_state(), "BLINK");
    step(7);  // 7/60 s at double speed: about halfway through the 0.5 s clip
    ui().layout();
    auto& rt = comp<RectTransform>("Canvas/Counter");
    EXPECT_LT(rt.alpha(), 0.2f);
    step(10);
    EXPECT_EQ(anim->current_state(), "Idle");
    ui().layout();
    EXPECT_FLOAT_EQ(rt.alpha(), 1.0f);
}

TEST_F(AnimatorTest, UnknownStateWarnsAndDisablingRestoresThePose) {
    anim->play("NoSuchState");
    EXPECT_EQ(anim->current_state(), "Idle");
    EXPECT_TRUE(log_has("no state \"NoSuchState\""));
    anim->play("Pulse");
    step(30);
    EXPECT_GT(go->local_scale.x, 1.1f);
    anim->set_enabled(false);
    EXPECT_FLOAT_EQ(go->local_scale.x, 1.0f);
    step(10);
    EXPECT_FLOAT_EQ(go->local_scale.x, 1.0f) << "a switched-off animator does nothing";
    anim->set_enabled(true);
    EXPECT_EQ(anim->current_state(), "Idle") << "switching on starts from the default state";
}

TEST_F(AnimatorTest, OperationsReachableByNameFromEventLists) {
    EXPECT_TRUE(anim->call("Play", Arg(std::string("BLINK"))));
    EXPECT_EQ(anim->current_state(), "BLINK");
    EXPECT_TRUE(anim->call("SetTrigger", Arg(std::string("Trigger"))));
    step();
    EXPECT_EQ(anim->current_state(), "Hit");
}

}  // namespace
}  // namespace sy::test
