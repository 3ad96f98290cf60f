#pragma once
// Helpers for the Parking Jam tests: start the portrait scene at a level, swipe a vehicle through the touch
// input as a finger would, and wait for the lot to settle.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "parkingjam/generate_level.hpp"
#include "parkingjam/level_data.hpp"
#include "parkingjam/movement_script.hpp"
#include "parkingjam/parking_jam_level.hpp"
#include "parkingjam/swipe_manager.hpp"
#include "platform/device/device.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/app.hpp"
#include "tests/parkingjam/shipped_templates.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {

class ParkingJamTest : public AppTest {
protected:
    // Loads "ParkingJam" for level `number` (1-based), as if the save said so, and waits for the lot.
    void start_level(int number) {
        SaveData::Instance().ParkingJamLevel = number;
        GameManager::Instance().Initialized = true;
        app().device().set_orientation(Orientation::Portrait);
        app().frame_start_hooks().push_back([this] {
            for (const auto& t : pending_) app().input().touch(0, t.first, t.second);
            pending_.clear();
        });
        ASSERT_TRUE(load_scene("ParkingJam")) << app().scenes().last_error();
        step(1);
        sm = SwipeManager::instance();
        ASSERT_TRUE(step_until([&] {
            sm = SwipeManager::instance();
            return sm && (sm->swipingEnabled || panel_shown("Canvas/GrannyPanel"));
        }, 10.0)) << "the level was never ready";
        // Levels 15, 24 and 30 open with a pop-up that holds the swipes until it is closed.
        if (panel_shown("Canvas/GrannyPanel")) {
            ASSERT_TRUE(click("Canvas/GrannyPanel/Card/Ok"));
            step(1);
            ASSERT_TRUE(sm->swipingEnabled);
        }
        level = ParkingJamLevel::instance();
        ASSERT_NE(level, nullptr);
        vehicles.clear();
        GameObject* box = obj("Gameplay/Level/Vehicles");
        ASSERT_NE(box, nullptr);
        for (int i = 0; i < box->child_count(); ++i) vehicles.emplace_back(box->child(i));
        step(2);
    }
    // The record of level `number`, read as the game reads it.
    LevelData record(int number) {
        std::string error;
        const LevelTemplateCounts counts = shipped_templates();
        auto r = ReadLevelData(app().content_path("levels/parkingjam/level_" + std::string(number < 10 ? "0" : "") +
                                                  std::to_string(number) + ".json"),
                               number, counts, error);
        EXPECT_TRUE(r.has_value()) << error;
        return r ? *r : LevelData{};
    }
    glm::vec2 screen_of(GameObject& g) {
        const Camera* cam = Camera::main(app());
        const glm::vec3 p = g.position() + glm::vec3(0.0f, 0.8f, 0.0f);
        const glm::vec3 s = cam ? cam->world_to_screen_point(p) : p;
        return {s.x, s.y};
    }
    // A finger down on the vehicle, a 40-pixel drag in `direction` over two frames, and up.
    void swipe(GameObject& vehicle, const std::string& direction, float length = 40.0f) {
        const glm::vec2 from = screen_of(vehicle);
        glm::vec2 d{0.0f};
        if (direction == "up") d = {0, 1};
        else if (direction == "down") d = {0, -1};
        else if (direction == "left") d = {-1, 0};
        else d = {1, 0};
        finger(TouchPhase::Began, from);
        step(1);
        finger(TouchPhase::Moved, from + d * (length * 0.5f));
        step(1);
        finger(TouchPhase::Moved, from + d * length);
        step(1);
        finger(TouchPhase::Ended, from + d * length);
        step(1);
    }
    // Until the vehicle has stopped in the lot, reached the road or gone.
    bool settle(const Handle<GameObject>& v, double max_seconds = 12.0) {
        return step_until([&] {
            GameObject* g = v.get();
            if (!g) return true;
            MovementScript* m = g->get_component<MovementScript>();
            return !m || m->boundaryFlag || (!m->startMoving && m->stayBool);
        }, max_seconds);
    }
    bool panel_shown(const std::string& path) {
        GameObject* p = obj(path);
        return p && p->active_in_hierarchy();
    }
    void finger(TouchPhase phase, glm::vec2 screen) { pending_.emplace_back(phase, screen); }

    std::vector<std::pair<TouchPhase, glm::vec2>> pending_;
    SwipeManager* sm = nullptr;
    ParkingJamLevel* level = nullptr;
    std::vector<Handle<GameObject>> vehicles;
};

}  // namespace sy::test
