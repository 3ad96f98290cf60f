#pragma once
// Helpers for the Draw Line tests: start the scene at a level, draw a world-space line through the input.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <glm/vec2.hpp>

#include "ads/analytics_logger.hpp"
#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "drawline/drawline_game_play.hpp"
#include "drawline/drawline_level_data.hpp"
#include "drawline/lines_drawer.hpp"
#include "platform/render/camera.hpp"
#include "platform/scene/app.hpp"
#include "tests/ads/real_time.hpp"
#include "tests/support/app_fixture.hpp"

namespace sy::test {

class DrawLineTest : public AppTest {
protected:
    // An analytics logger that lives across scene loads and is ready before the level starts.
    void enable_analytics() {
        write_text(data_.file("analytics_sandbox.json"), R"({"check_seconds": 0.01})");
        restart_app();
        ASSERT_TRUE(load_scene_json(
            R"({"objects": [{"name": "Analytics", "components": [{"type": "AnalyticsLogger"}, {"type": "DontDestroyOnLoad"}]}]})"));
        step_seconds(3.1);
        ASSERT_TRUE(step_until_real(app(), [] { return AnalyticsLogger::isReady(); }));
    }
    // The names of the analytics events delivered so far.
    std::vector<std::string> analytics_events() {
        std::vector<std::string> out;
        std::istringstream in(read_text(data_.file("analytics.jsonl")));
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line)["name"].get<std::string>());
        return out;
    }
    bool analytics_has(const std::string& name) {
        const auto all = analytics_events();
        return std::find(all.begin(), all.end(), name) != all.end();
    }
    // Loads "DrawLine" to play level `number` (1-based), as if the save said so.
    void start_level(int number) {
        SaveData::Instance().DrawLineLevel = number;
        GameManager::Instance().Initialized = true;
        // Touches reach the input at the start of the next frame, as the platform's events do.
        app().frame_start_hooks().push_back([this] {
            for (const auto& t : pending_) app().input().touch(0, t.first, t.second);
            pending_.clear();
        });
        ASSERT_TRUE(load_scene("DrawLine")) << app().scenes().last_error();
        step_seconds(0.4);
        gp = app().find_object_of_type<Drawline_GamePlay>();
        drawer = app().find_object_of_type<LinesDrawer>();
        ASSERT_NE(gp, nullptr);
        ASSERT_NE(drawer, nullptr);
    }
    DrawLineLevelData* level_data(int number) {
        GameObject* level = obj("Levels/Level " + std::to_string(number));
        return level ? level->get_component<DrawLineLevelData>() : nullptr;
    }
    glm::vec2 to_screen(glm::vec2 world) {
        const Camera* cam = Camera::main(app());
        if (!cam) return world;
        const glm::vec3 s = cam->world_to_screen_point({world.x, world.y, 0.0f});
        return {s.x, s.y};
    }
    // Finger down on the first point, one move per frame through the rest, finger up on the last.
    void draw_world_line(const std::vector<glm::vec2>& pts, int points_per_frame = 2, bool release = true) {
        if (pts.empty()) return;
        finger(TouchPhase::Began, to_screen(pts[0]));
        step(1);
        for (size_t i = 1; i < pts.size(); ++i) {
            const glm::vec2 s = to_screen(pts[i]);
            finger(TouchPhase::Moved, s);
            if (static_cast<int>(i) % points_per_frame == 0) step(1);
        }
        step(1);
        if (release) {
            const glm::vec2 s = to_screen(pts.back());
            finger(TouchPhase::Ended, s);
            step(1);
        }
    }
    bool completed() {
        GameObject* p = obj("Canvas/CompletePanel");
        return p && p->active_self();
    }
    bool failed() {
        GameObject* p = obj("Canvas/FailedPanel");
        return p && p->active_self();
    }

    void finger(TouchPhase phase, glm::vec2 screen) { pending_.emplace_back(phase, screen); }
    std::vector<std::pair<TouchPhase, glm::vec2>> pending_;
    Drawline_GamePlay* gp = nullptr;
    LinesDrawer* drawer = nullptr;
};

}  // namespace sy::test
