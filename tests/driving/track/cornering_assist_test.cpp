// The cornering assist: a car held on full gas down a long straight into a tight bend comes into it at
// about the bend's speed on a level that asks for the assist, and much faster on one that does not; with
// "steerAssist" it steers along the bend while no steering key is held, within its share of the lock.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "driving/track/cornering_assist.hpp"
#include "driving/track/track_level.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "tests/driving/drive_support.hpp"

namespace sy::test {
namespace {

class CorneringAssistTest : public AppTest {
protected:
    // The speed at which the car, on full gas from the start, reaches the bend's first point.
    float entry_speed(bool assist, bool* eased = nullptr) {
        const std::string level = std::string(R"({"name": "Bend", )") + (assist ? R"("assist": 1, )" : "") +
                                  R"("spawn": {"piece": 0, "at": 4}, "pieces": [{"type": "straight", "length": 170},
            {"type": "curve", "radius": 25, "angle": 90}, {"type": "straight", "length": 40}, {"type": "finish"}]})";
        write_text(data_.file("bend.json"), level);
        EXPECT_TRUE(load_scene_json(R"({"objects": [
            {"name": "Level", "components": [{"type": "TrackLevel", "file": ")" + data_.file("bend.json") + R"("}]},
            )" + car_json() + "]}"))
            << app().scenes().last_error();
        auto* track = obj("Level")->get_component<TrackLevel>();
        EXPECT_TRUE(track->built()) << track->error();
        EXPECT_EQ(obj("Level")->get_component<CorneringAssist>() != nullptr, assist);
        GameObject* car = obj("Car");
        car->set_position(obj("Level/SpawnPoint")->position());
        car->set_rotation(obj("Level/SpawnPoint")->rotation());
        step(30);
        car->get_component<VehicleController>()->SetCanControl(true);
        app().input().key("Up", true);
        float bend_at = 0.0f;
        for (const TrackLinePoint& p : track->build().line)
            if (p.piece == 1) {
                bend_at = glm::length(p.position - car->position());
                break;
            }
        const glm::vec3 start = car->position();
        bool any = false;
        step_until([&] {
            if (auto* a = obj("Level")->get_component<CorneringAssist>()) any |= a->easing();
            return glm::length(car->position() - start) >= bend_at - 2.0f;
        }, 30.0);
        if (eased) *eased = any;
        return car->get_component<VehicleController>()->forward_speed();
    }
};

TEST_F(CorneringAssistTest, TheAssistEasesTheGasBeforeABendTakenTooFast) {
    bool eased = false;
    const float with = entry_speed(true, &eased);
    EXPECT_TRUE(eased);
    const float design = std::sqrt(8.0f * 25.0f);  // the curve's speed on the driving line
    EXPECT_LT(with, design + 4.0f) << "with the assist";
    const float without = entry_speed(false);
    EXPECT_GT(without, with + 4.0f) << "without the assist";
}

TEST_F(CorneringAssistTest, TheSteeringHelpActsOnlyBetweenThePlayersPressesAndWithinItsShare) {
    write_text(data_.file("bend.json"), R"({"name": "Bend", "assist": 1, "steerAssist": 0.65, "width": 14,
        "spawn": {"piece": 0, "at": 4}, "pieces": [{"type": "straight", "length": 120},
        {"type": "curve", "radius": 90, "angle": 60}, {"type": "straight", "length": 60}, {"type": "finish"}]})");
    ASSERT_TRUE(load_scene_json(R"({"objects": [
        {"name": "Level", "components": [{"type": "TrackLevel", "file": ")" + data_.file("bend.json") + R"("}]},
        )" + car_json() + "]}"))
        << app().scenes().last_error();
    auto* assist = obj("Level")->get_component<CorneringAssist>();
    ASSERT_NE(assist, nullptr);
    GameObject* car = obj("Car");
    auto* controller = car->get_component<VehicleController>();
    car->set_position(obj("Level/SpawnPoint")->position());
    car->set_rotation(obj("Level/SpawnPoint")->rotation());
    step(30);
    controller->SetCanControl(true);
    app().input().key("Up", true);
    // Gas only: down the straight it holds the car's line; in the bend it steers right, never past its share.
    float most = 0.0f;
    const bool in_bend = step_until([&] {
        most = std::max(most, std::abs(assist->steering()));
        EXPECT_LE(std::abs(controller->steer_input()), 0.65f + 1e-4f);
        return assist->steering() > 0.3f;
    }, 20.0);
    ASSERT_TRUE(in_bend) << "the assist never steered into the bend; most " << most;
    // A held key is the player's alone: full lock either way, nothing added or taken by the assist.
    app().input().key("Left", true);
    step_seconds(0.5);
    EXPECT_FLOAT_EQ(controller->steer_input(), -1.0f);
    app().input().key("Left", false);
    app().input().key("Right", true);
    step_seconds(0.5);
    EXPECT_FLOAT_EQ(controller->steer_input(), 1.0f);
    app().input().key("Right", false);
}

}  // namespace
}  // namespace sy::test
