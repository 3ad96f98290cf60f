// The cornering assist: a car held on full gas down a long straight into a tight bend comes into it at
// about the bend's speed on a level that asks for the assist, and much faster on one that does not.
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

}  // namespace
}  // namespace sy::test
