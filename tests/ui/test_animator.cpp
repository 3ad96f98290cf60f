/*
 * Checks the Animator by loading small JSON scenes, driving it through parameters, play() or named
 * calls, and stepping a fixed number of frames. After that the tests read the current state and
 * the object's position, rotation, scale or alpha. One fixture covers the state table on a UI
 * element; a parameterised suite covers the motion of the clips on a plain object. Time comes from
 * stepped frames at 60 a second, so the frame counts must agree with the durations in the scenes.
 */
#include <gtest/gtest.h>

#include <glm/gtx/quaternion.hpp>

#include "platform/ui/animator.hpp"
#include "platform/ui/rect_transform.hpp"
#include "tests/ui/ui_test_support.hpp"

namespace sy::test {
namespace {

// The step counts in the AnimatorTest cases are worked out from these durations: 0.5 s is 30
// frames. A transition without "from" is not tied to one state, while the row with "from" applies
// in Walk only. "next" names the state that follows when a clip that does not loop runs out.
const char* kScene = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Counter", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "0"},
    {"type": "Animator", "defaultState": "Idle",
     "states": [{"name": "Idle"},
                {"name": "BLINK", "clip": "Blink", "duration": 0.5, "amplitude": 1, "loop": false, "next": "Idle"},
                {"name": "Walk", "clip": "Bob", "duration": 1, "amplitude": 10},
                {"name": "Hit", "clip": "Wobble", "duration": 0.4, "amplitude": 15, "axis": [0, 0, 1], "loop": false, "next": "Idle"},
                {"name": "Pulse", "clip": "Pulse", "duration": 1, "amplitude": 0.2},
                {"name": "Attention", "clip": "Pulse", "duration": 0.5, "amplitude": 0.2, "cycles": 2},
                {"name": "Turn", "clip": "Rotate", "duration": 0.5, "amplitude": 90, "axis": [0, 0, 1], "cycles": 1}],
     "transitions": [{"parameter": "Trigger", "to": "Hit"},
                     {"parameter": "front", "to": "Hit"},
                     {"parameter": "Move", "when": "True", "to": "Walk"},
                     {"from": "Walk", "parameter": "Move", "when": "False", "to": "Idle"},
                     {"parameter": "level", "when": "Greater", "threshold": 2, "to": "Pulse"}]}]}]}]})";

class AnimatorTest : public UiTest {
protected:
    void SetUp() override {
        // The base set-up runs first, since loading a scene needs an App to load it into.
        UiTest::SetUp();
        ASSERT_TRUE(load_scene_json(kScene));
        step();
        // Both pointers refer to objects in the loaded scene, so a test that loads another scene
        // must fetch them again.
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
    // A bool that was never set reads as false.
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
    // Walk bobs with a 1 s cycle, so 15 frames bring it near the top of its 10 unit swing; the
    // check for more than 5 leaves room for the frame that entered the state.
    step(15);
    EXPECT_GT(go->local_position.y, 5) << "bobbing up a quarter into the cycle";
    anim->set_bool("Move", false);
    step();
    EXPECT_EQ(anim->current_state(), "Idle");
    EXPECT_FLOAT_EQ(go->local_position.y, 0) << "leaving a state puts the pose back";

    // A trigger fires once and is used up; the clip then runs out into its next state.
    anim->set_trigger("front");
    // The step that takes the transition also clears the trigger. Left set, it would send the
    // animator back to Hit after the clip had ended.
    step();
    EXPECT_EQ(anim->current_state(), "Hit");
    EXPECT_FALSE(anim->get_trigger("front"));
    // Hit lasts 0.4 s, which is 24 frames, so 30 frames carry it past the end and into Idle.
    step(30);
    EXPECT_EQ(anim->current_state(), "Idle");

    // 3 is greater than the threshold of 2, so this row takes Idle to Pulse. It also shows that a
    // value set as an integer works with the Greater test.
    anim->set_integer("level", 3);
    step();
    EXPECT_EQ(anim->current_state(), "Pulse");
}

// Each procedural clip at a known moment, on a plain 3D object (a prop, a platform).
struct ClipCase {
    const char* state;  // a state of the scene below
    int frames;         // at 60 frames a second
    // The expected local position itself, not an offset from the start at 1, 2, 3.
    glm::vec3 position;
    float angle_z;      // degrees about z
    float scale;
};

// Each case gets its own run of the test and loads the scene anew, so no pose carries over from
// the case before.
class ClipTable : public UiTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClipTable, ClipMovesTheObjectFromItsOwnPose) {
    const ClipCase& c = GetParam();
    ASSERT_TRUE(load_scene_json(R"({"objects": [{"name": "Prop", "position": [1, 2, 3], "components": [
      {"type": "Animator", "states": [{"name": "Idle"},
        {"name": "Spin", "clip": "Rotate", "amplitude": 90, "axis": [0, 0, 1]},
        {"name": "SlideIn", "clip": "Slide", "duration": 0.5, "amplitude": 4, "axis": [1, 0, 0], "loop": false},
        {"name": "Bob", "clip": "Bob", "duration": 1, "amplitude": 2},
        {"name": "Rock", "clip": "Wobble", "duration": 1, "amplitude": 30, "axis": [0, 0, 1]},
        {"name": "Beat", "clip": "Pulse", "duration": 1, "amplitude": 0.5},
        {"name": "Ferry", "clip": "Move", "duration": 1, "amplitude": 6, "axis": [0, 0, 1], "loop": false}]}]}]})"));
    auto& anim = comp<Animator>("Prop");
    GameObject& go = object("Prop");
    anim.play(c.state);
    // Frames turn into clip time here: 15 frames are 0.25 s, half of the 0.5 s SlideIn. It starts
    // 4 units out at x = 5, so it has come in to x = 3 by then.
    step(c.frames);
    EXPECT_NEAR(go.local_position.x, c.position.x, 0.02f) << c.state;
    EXPECT_NEAR(go.local_position.y, c.position.y, 0.02f) << c.state;
    EXPECT_NEAR(go.local_position.z, c.position.z, 0.02f) << c.state;
    // glm::angle gives no sign, and a turn the other way shows up as an axis pointing down z.
    // Flipping the sign there lets Rock at 45 frames compare with -30 instead of 30.
    const float angle = glm::degrees(glm::angle(go.local_rotation)) * (glm::axis(go.local_rotation).z < 0 ? -1.0f : 1.0f);
    EXPECT_NEAR(angle, c.angle_z, 0.5f) << c.state;
    EXPECT_NEAR(go.local_scale.x, c.scale, 0.01f) << c.state;
}

// The expected values start from the prop's own pose. Ferry moves 6 along z from 3, so it is at 6
// after half its second and at 9 from the end on; its 120 frame case runs a full second past the
// end to show that it stays. The name function joins state and frame count, so two cases with the
// same pair would clash.
INSTANTIATE_TEST_SUITE_P(
    Clips, ClipTable,
    ::testing::Values(
        // Rotate turns at amplitude degrees a second and keeps turning.
        ClipCase{"Spin", 30, {1, 2, 3}, 45, 1},
        // Slide comes in from axis x amplitude and ends on the object's own place.
        ClipCase{"SlideIn", 15, {3, 2, 3}, 0, 1},
        ClipCase{"SlideIn", 60, {1, 2, 3}, 0, 1},
        // Bob: up by the amplitude a quarter into the cycle.
        ClipCase{"Bob", 15, {1, 4, 3}, 0, 1},
        // Wobble rocks to the amplitude a quarter in, back the other way at three quarters.
        ClipCase{"Rock", 15, {1, 2, 3}, 30, 1},
        ClipCase{"Rock", 45, {1, 2, 3}, -30, 1},
        // Pulse is largest halfway through the cycle.
        ClipCase{"Beat", 30, {1, 2, 3}, 0, 1.5f},
        // Move eases along the axis, halfway at half time, and stays at the far end.
        ClipCase{"Ferry", 30, {1, 2, 6}, 0, 1},
        ClipCase{"Ferry", 120, {1, 2, 9}, 0, 1}),
    [](const ::testing::TestParamInfo<ClipCase>& p) { return std::string(p.param.state) + std::to_string(p.param.frames); });

TEST_F(AnimatorTest, BlinkFadesTheElementAndSpeedScalesTime) {
    anim->set_speed(2);
    anim->play("BLINK");
    // play() changes the state at once, before a frame is stepped.
    EXPECT_EQ(anim->current_state(), "BLINK");
    step(7);  // 7/60 s at double speed: about halfway through the 0.5 s clip
    ui().layout();
    auto& rt = comp<RectTransform>("Canvas/Counter");
    EXPECT_LT(rt.alpha(), 0.2f);
    // 17 frames in all make 34/60 s at double speed, about 0.57 s, which is past the 0.5 s clip.
    // At normal speed they would be only 0.28 s and BLINK would still be playing.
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
    // Half of the 1 s cycle, where Pulse peaks at 1.2, so there is a changed scale for disabling
    // to undo.
    step(30);
    EXPECT_GT(go->local_scale.x, 1.1f);
    anim->set_enabled(false);
    // Read without a step in between: disabling itself restores the pose, not a later frame.
    EXPECT_FLOAT_EQ(go->local_scale.x, 1.0f);
    step(10);
    EXPECT_FLOAT_EQ(go->local_scale.x, 1.0f) << "a switched-off animator does nothing";
    anim->set_enabled(true);
    EXPECT_EQ(anim->current_state(), "Idle") << "switching on starts from the default state";
}

TEST_F(AnimatorTest, AClipWithCyclesPlaysThemAndThenRestsInItsPoseUntilPlayedAgain) {
    anim->play("Attention");
    for (int cycle = 0; cycle < 2; ++cycle) {
        step(15);  // the middle of a 0.5 s cycle, where a pulse is largest
        EXPECT_GT(go->local_scale.x, 1.15f) << "cycle " << cycle;
        EXPECT_FALSE(anim->resting());
        step(15);
    }
    // The two cycles take exactly 60 frames; two more keep the check clear of rounding at the very
    // end.
    step(2);
    EXPECT_TRUE(anim->resting());
    EXPECT_EQ(go->local_scale, glm::vec3(1.0f)) << "it rests exactly in the pose it started from";
    EXPECT_EQ(anim->current_state(), "Attention");
    step(120);
    EXPECT_EQ(go->local_scale, glm::vec3(1.0f)) << "and stays there";
    // The current state is still Attention, so playing the state it is already in must start its
    // cycles over.
    EXPECT_TRUE(anim->call("Play", Arg(std::string("Attention"))));
    step(15);
    EXPECT_GT(go->local_scale.x, 1.15f) << "played again, it asks for attention again";
    anim->play("Pulse");
    // 240 frames are four full cycles of Pulse, well beyond the two after which Attention rested.
    step(240);
    EXPECT_FALSE(anim->resting()) << "a looping clip without cycles never rests";
    anim->play("Turn");
    // One cycle of 0.5 s at 90 degrees a second turns 45 degrees. The 60 frames last twice as
    // long, so a turn that failed to stop would reach 90.
    step(60);
    EXPECT_TRUE(anim->resting());
    EXPECT_NEAR(glm::degrees(glm::angle(go->local_rotation)), 45.0f, 0.5f) << "a turn stops where it got to";
}

TEST_F(AnimatorTest, OperationsReachableByNameFromEventLists) {
    EXPECT_TRUE(anim->call("Play", Arg(std::string("BLINK"))));
    EXPECT_EQ(anim->current_state(), "BLINK");
    // BLINK is still playing here, and the Trigger row has no "from", so it can cut the clip
    // short. The call only sets the trigger; the step after it takes the transition.
    EXPECT_TRUE(anim->call("SetTrigger", Arg(std::string("Trigger"))));
    step();
    EXPECT_EQ(anim->current_state(), "Hit");
}

}  // namespace
}  // namespace sy::test
