/*
 * Drives the GamePlay scene frame by frame and checks the feedback a player gets: the fail card's
 * words, the landing message with its coin, and the camera's field of view. The scene tests begin
 * with drive(), which loads a level, skips the cut-scene and comes back once the car obeys the
 * controls. Run settings go through the GameManager singleton, so they are set before the scene
 * loads. The wording of the fail card is also checked alone, without a scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/game_manager.hpp"
#include "core/royal_item_displayer.hpp"
#include "core/save_data.hpp"
#include "driving/camera/speed_fov.hpp"
#include "driving/car/nitro_manager.hpp"
#include "driving/hud/landing_feedback.hpp"
#include "driving/level/autopilot.hpp"
#include "driving/level/level_progress.hpp"
#include "driving/level/vela_game_controller.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/scene/app.hpp"
#include "platform/ui/text.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy {
namespace {

// What the player sees and feels while driving the shipped GamePlay scene: the fail card's words, the
// landing feedback, the widening view.
class FeedbackTest : public test::AppTest {
protected:
    // Uses EXPECT rather than ASSERT because a fatal gtest assertion cannot stand in a function
    // that returns a value; after a failed load the code below still runs.
    Vela_GameController* drive(int level, bool autopilot) {
        GameManager& gm = GameManager::Instance();
        gm.Initialized = true;
        gm.currentGameMode = GameMode::MegaRamp;
        gm.CurrentLevel = level;
        EXPECT_TRUE(load_scene("GamePlay")) << app().scenes().last_error();
        obj("Autopilot")->get_component<Autopilot>()->drive = autopilot;
        Vela_GameController* gc = app().find_object_of_type<Vela_GameController>();
        // The skip comes only after the cut-scene is seen playing, since before that the loading
        // screen is still up.
        EXPECT_TRUE(step_until([&] { return gc->cutscene_playing(); }, 4.0));
        gc->onskipClick();
        // The car is released at "GO!", after a countdown of about 10.5 s, so a much shorter limit
        // would fail here.
        EXPECT_TRUE(step_until([&] { return car() && car()->can_control; }, 15.0));
        return gc;
    }
    VehicleController* car() { return VehicleSettings::of(app()).active_player.get(); }
    std::string pitch() { return obj("Canvas/Dialogs/LevelFailed/Card/Pitch")->get_component<Text>()->text; }
    // Loses the level by a direct call, so no real fall is needed. A failed ASSERT leaves only
    // this helper, and the calling test goes on.
    void fail() {
        GameManager::Instance().GameLoose(1);
        ASSERT_TRUE(step_until([&] { return obj("Canvas/Dialogs/LevelFailed")->active_self(); }, 5.0));
    }
};

TEST(FailPitch, SaysHowFarTheRunGot) {
    // Percent and seconds are cut, not rounded: 3.2 s reads 3 s and 0.849 reads 84%. Between 0.849
    // and 0.93 the text changes to "So close!", which leaves out the time.
    EXPECT_EQ(LevelProgress::FailPitch(0.1f, 3.2f), "You made it 10% of the way in 3 s.\nTry again!");
    EXPECT_EQ(LevelProgress::FailPitch(0.0f, 0.0f), "You made it 0% of the way in 0 s.\nTry again!");
    EXPECT_EQ(LevelProgress::FailPitch(0.849f, 9.0f), "You made it 84% of the way in 9 s.\nTry again!");
    EXPECT_EQ(LevelProgress::FailPitch(0.93f, 9.0f), "So close! You made it 93% of the way.");
}

// A fall 3 s into the level is not "nearly made it"; one near the finish is.
TEST_F(FeedbackTest, TheFailCardSaysHowFarTheRunGot) {
    Vela_GameController* gc = drive(1, false);
    // drive() returns as the car is released, so these 3 s are the "3 s" expected on the card;
    // loading, cut-scene and countdown do not count.
    step_seconds(3.0);
    fail();
    const std::string early = pitch();
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(early.rfind("You made it ", 0), 0u) << early;
    EXPECT_LT(gc->progress().fraction(), 0.1f);
    EXPECT_NE(early.find("% of the way in 3 s.\nTry again!"), std::string::npos) << early;
    EXPECT_EQ(early.find("close"), std::string::npos) << early;
    EXPECT_EQ(early.find("nearly"), std::string::npos) << early;

    // The scene is loaded again, so the controller pointer from the first run must be replaced
    // before use.
    gc = drive(1, true);
    ASSERT_TRUE(step_until([&] { return gc->progress().fraction() > 0.88f; }, 60.0));
    fail();
    EXPECT_EQ(pitch().rfind("So close! You made it ", 0), 0u) << pitch();
}

// After a drop of a second and more the car lands upright on all four wheels: dust, a shake, the air time
// and "Perfect landing!" on the HUD, and a coin flown to the coin bar. A hop of a few centimetres says nothing.
TEST_F(FeedbackTest, ALandingAfterAJumpIsFeltAndAPerfectOnePaysACoin) {
    drive(1, false);
    auto* feedback = app().find_object_of_type<LandingFeedback>();
    ASSERT_NE(feedback, nullptr);
    step_seconds(1.0);
    RoyalItemDisplayer* bar = RoyalItemDisplayer::instance();
    ASSERT_NE(bar, nullptr);
    // The bar is compared with its own earlier value, so the test does not depend on the coins it
    // starts with.
    const int items = bar->_itemQuantity;
    GameObject& body = car()->game_object();

    body.set_position(body.position() + glm::vec3(0.0f, 0.15f, 0.0f));  // a hop
    step_seconds(1.0);
    EXPECT_EQ(feedback->landings(), 0);

    // At a gravity of 9.81 m/s² a fall of 7 m from rest takes about 1.2 s, enough for the air time
    // of at least 1 s checked below.
    body.set_position(body.position() + glm::vec3(0.0f, 7.0f, 0.0f));
    // Clearing the velocity makes the car fall from rest, without speed left over from the hop.
    if (auto* rb = body.get_component<Rigidbody>()) rb->set_velocity(glm::vec3(0.0f));
    GameObject* cam = obj("VehicleCamera/Camera");
    bool shook = false;
    ASSERT_TRUE(step_until([&] {
        // The shake is sampled in each frame before the landing is tested, so an offset in the
        // landing frame itself is not missed.
        if (glm::length(cam->local_position) > 0.01f) shook = true;
        return feedback->landings() > 0;
    }, 4.0));
    EXPECT_GE(feedback->last_air_time(), 1.0f);
    EXPECT_TRUE(feedback->last_perfect());
    const std::string said = obj("Canvas/Hud/Landing")->get_component<Text>()->text;
    EXPECT_EQ(said.rfind("Perfect landing!\nAir time 1.", 0), 0u) << said;
    EXPECT_NE(said.find("+10 coins"), std::string::npos) << said;
    EXPECT_TRUE(obj("Canvas/Hud/Landing")->active_self());
    EXPECT_GT(obj("Landing/LandingDust")->get_component<ParticleSystem>()->particle_count(), 0);
    step_seconds(0.1);
    // The shake may start only after the landing is counted, so up to 20 more frames are looked
    // at, stopping at the first offset.
    for (int i = 0; i < 20 && !shook; ++i, step(1)) shook = glm::length(cam->local_position) > 0.01f;
    EXPECT_TRUE(shook);
    step_seconds(2.0);
    // The bar gains one item, although the message speaks of 10 coins.
    EXPECT_EQ(bar->_itemQuantity, items + 1);
    EXPECT_FLOAT_EQ(glm::length(cam->local_position), 0.0f);  // the shake ends where it began
    EXPECT_FALSE(obj("Canvas/Hud/Landing")->active_self());
}

// The view widens with speed, and more with nitro, when the speed lines show.
TEST_F(FeedbackTest, TheViewWidensWithSpeedAndTheSpeedLinesShowDuringNitro) {
    drive(1, true);
    auto* cam = obj("VehicleCamera/Camera")->get_component<Camera>();
    auto* fov = obj("VehicleCamera/Camera")->get_component<SpeedFov>();
    ASSERT_NE(fov, nullptr);
    EXPECT_NEAR(cam->fieldOfView, fov->baseFov, 1.0f);
    float top = 0.0f;
    const bool fast = step_until([&] {
        top = std::max(top, car()->forward_speed());
        return car()->forward_speed() > 20.0f;
    }, 20.0);
    ASSERT_TRUE(fast) << "top speed " << top;
    step_seconds(0.5);
    EXPECT_GT(cam->fieldOfView, fov->baseFov + 4.0f);
    // The upper bound includes the nitro share because nitro may already be on here; the 0.01
    // allows for float rounding.
    EXPECT_LE(cam->fieldOfView, fov->baseFov + fov->extraFov + fov->nitroExtraFov + 0.01f);
    NitroManager* nitro = NitroManager::Instance();
    ASSERT_NE(nitro, nullptr);
    bool lines = obj("Canvas/SpeedLines")->active_self();
    // Compared with the nitro flag instead of false, so the check holds whichever state the drive
    // is in.
    EXPECT_EQ(lines, nitro->usingNitro);
    app().input().enqueue({PendingInput::Kind::Key, 0, TouchPhase::Began, true, {}, "N"});
    ASSERT_TRUE(step_until([&] { return nitro->usingNitro; }, 2.0));
    // Two more frames give the speed lines time to follow the flag.
    step(2);
    EXPECT_TRUE(obj("Canvas/SpeedLines")->active_self());
    app().input().enqueue({PendingInput::Kind::Key, 0, TouchPhase::Began, false, {}, "N"});
    ASSERT_TRUE(step_until([&] { return !nitro->usingNitro; }, 2.0));
    step(2);
    EXPECT_FALSE(obj("Canvas/SpeedLines")->active_self());
}

}  // namespace
}  // namespace sy
