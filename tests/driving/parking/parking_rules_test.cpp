// The parking rules in a small lot: the bay bar fills while the car stands in the bay and empties when it
// leaves early; each touch of the obstacles takes one of the three hearts (one per 0.2 s however many
// obstacles), the third loses the level; and a lost level's bay no longer fills or completes.
#include <string>

#include "core/game_manager.hpp"
#include "driving/parking/parking_complete.hpp"
#include "platform/physics3d/collider3d.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/ui/image.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "tests/driving/modes_support.hpp"

namespace sy::test {
namespace {

// A bay at z = 20, two crates side by side at x = 10 (touched at once), and the parking HUD the rules use,
// found through a stand-in object tagged "GameController".
const char* kLot = R"(
    {"name": "Controller", "tag": "GameController"},
    {"name": "Bay", "position": [0, 0, 20], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [1.2, 1.0, 2.0], "center": [0, 0.5, 0]}, {"type": "ParkingComplete"}]},
    {"name": "CrateA", "position": [10, 0.6, 0], "components": [{"type": "BoxCollider", "size": [1, 1.2, 1]}, {"type": "ParkingFail"}]},
    {"name": "CrateB", "position": [10, 0.6, 1.2], "components": [{"type": "BoxCollider", "size": [1, 1.2, 1]}, {"type": "ParkingFail"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
        {"name": "ParkingPanel", "active": false, "components": [{"type": "RectTransform"}], "children": [
            {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image", "imageType": "Filled", "fillAmount": 0}]}]},
        {"name": "Lives", "components": [{"type": "RectTransform"}], "children": [
            {"name": "Life0", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
            {"name": "Life1", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
            {"name": "Life2", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]})";

class ParkingRulesTest : public ModesTest {
protected:
    void SetUp() override {
        ModesTest::SetUp();
        ASSERT_TRUE(load_world(player_car_json("Car", "[0, 0.6, 0]") + "," + kLot)) << app().scenes().last_error();
        car_ = obj("Car");
        car_->get_component<VehicleController>()->SetCanControl(false);
        step_seconds(0.5);
    }
    // Puts the car at rest at (x, z).
    void place(float x, float z) {
        car_->set_position({x, 0.6f, z});
        if (auto* rb = car_->get_component<Rigidbody>()) {
            rb->set_velocity(glm::vec3(0.0f));
            rb->set_angular_velocity(glm::vec3(0.0f));
        }
        step(2);  // a physics step sees it
    }
    // A scrape along both crates: the car pushed into them and taken away again.
    void touch_crates() {
        place(9.2f, 0.6f);
        step(3);
        place(0.0f, 0.0f);
    }
    float fill() { return obj("Canvas/ParkingPanel/Fill")->get_component<Image>()->fillAmount; }
    bool life_shown(int i) { return obj("Canvas/Lives/Life" + std::to_string(i))->active_self(); }
    GameObject* car_ = nullptr;
};

TEST_F(ParkingRulesTest, TheBarFillsInTheBayEmptiesOnLeavingEarlyAndAFullBarParksTheCar) {
    place(0.0f, 20.0f);
    EXPECT_TRUE(obj("Canvas/ParkingPanel")->active_self());
    step_seconds(0.7);
    EXPECT_EQ(fill(), 0.0f) << "the bar starts 0.8 s after the car comes in";
    ASSERT_TRUE(step_until([&] { return fill() >= 0.99f; }, 10.0));
    EXPECT_FALSE(gm().GameStatus) << "not parked before the bar is full";
    // Leaving at 0.99 empties the bar, and the fill steps still waiting never land.
    place(0.0f, 0.0f);
    EXPECT_FALSE(obj("Canvas/ParkingPanel")->active_self());
    EXPECT_EQ(fill(), 0.0f);
    step_seconds(1.0);
    EXPECT_EQ(fill(), 0.0f);
    EXPECT_TRUE(log_has(".......... exit ......."));
    // Back in and held until full: parked (reported to the level, which this lot has not), control off, the
    // bay switched off.
    place(0.0f, 20.0f);
    ASSERT_TRUE(step_until([&] { return log_has("..........Complete Level......."); }, 10.0));
    EXPECT_TRUE(log_has("game manager Task Complete called"));
    EXPECT_FALSE(car_->get_component<VehicleController>()->can_control);
    EXPECT_FALSE(obj("Bay")->get_component<Collider3D>()->enabled());
    step_seconds(0.5);
    EXPECT_TRUE(car_->get_component<Rigidbody>()->is_kinematic) << "the parked car no longer moves";
}

// The hearts and the outcome agree: each touch takes a heart, and the one that takes the last loses the
// level at once; a parked car can no longer be won with no heart left.
TEST_F(ParkingRulesTest, EachTouchTakesAHeartAndTheThirdLosesAtOnce) {
    for (int touch = 1; touch <= 2; ++touch) {
        touch_crates();  // both crates at once: one touch
        EXPECT_EQ(gm().playerLifeParkingMode, touch);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(life_shown(i), i >= touch) << "touch " << touch << ", icon " << i;
        step_seconds(0.3);  // past the guard
    }
    EXPECT_FALSE(gm().GameStatus);
    touch_crates();
    ASSERT_TRUE(gm().GameStatus);
    EXPECT_EQ(gm().GameStatus.value(), "Loose");
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(life_shown(i)) << "icon " << i;
    EXPECT_EQ(gm().playerLifeParkingMode, 0);
    EXPECT_TRUE(car_->get_component<Rigidbody>()->is_kinematic);
    // Touches after the loss count no more.
    car_->get_component<Rigidbody>()->set_kinematic(false);
    step_seconds(0.3);
    touch_crates();
    EXPECT_EQ(gm().playerLifeParkingMode, 0);
    EXPECT_EQ(log().count("Game loose being called multiple times !"), 0);
}

TEST_F(ParkingRulesTest, ALostLevelsBayNeitherFillsNorCompletes) {
    for (int touch = 1; touch <= 3; ++touch) {
        touch_crates();
        step_seconds(0.3);
    }
    ASSERT_EQ(gm().GameStatus.value_or(""), "Loose");
    // The car left standing in the bay after the loss.
    car_->get_component<Rigidbody>()->set_kinematic(false);
    place(0.0f, 20.0f);
    step_seconds(8.0);
    EXPECT_EQ(fill(), 0.0f);
    EXPECT_EQ(gm().GameStatus.value_or(""), "Loose");
    EXPECT_FALSE(log_has("..........Complete Level......."));
}

}  // namespace
}  // namespace sy::test
