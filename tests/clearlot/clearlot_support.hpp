#pragma once
// Helpers for the Clear Lot tests: start the scene at a level as if the save named it, press and release
// the screen through the input, read the panels, and play with the traffic-watching bot.
#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/analytics_logger.hpp"
#include "clearlot/clear_lot_level.hpp"
#include "clearlot/hold_area.hpp"
#include "clearlot/lot_manager.hpp"
#include "clearlot/lot_vehicle.hpp"
#include "clearlot/vehicle.hpp"
#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "core/vela_save_load.hpp"
#include "platform/scene/app.hpp"
#include "tests/ads/real_time.hpp"
#include "tests/support/app_fixture.hpp"
#include "tools/clearlot_bot/lot_bot.hpp"

namespace sy::test {

class ClearLotTest : public AppTest {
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

    // Loads "ClearLot" to play level `number` (1-based), as if the save said so.
    void start_level(int number) {
        SaveData::Instance().ClearLotLevel = number;
        GameManager::Instance().Initialized = true;
        app().frame_start_hooks().push_back([this] {
            for (const auto& t : pending_) app().input().touch(0, t, {640.0f, 300.0f});
            pending_.clear();
        });
        ASSERT_TRUE(load_scene("ClearLot")) << app().scenes().last_error();
        step(1);
        lm = LotManager::instance();
        ASSERT_NE(lm, nullptr);
    }
    // The finger on the hold area goes down or up at the start of the next frame.
    void press() { pending_.push_back(TouchPhase::Began); }
    void release() { pending_.push_back(TouchPhase::Ended); }

    ClearLotLevel* level(int number) {
        GameObject* root = obj("Levels/Level " + std::to_string(number));
        return root ? root->get_component<ClearLotLevel>() : nullptr;
    }
    int level_count() { return lm ? static_cast<int>(lm->levels.size()) : 0; }
    bool active(const std::string& path) {
        GameObject* g = obj(path);
        return g && g->active_in_hierarchy();
    }
    bool completed() { return active("Canvas/LevelComplete"); }
    bool failed() { return active("Canvas/LevelFail"); }
    LotVehicle* front() { return lm && !lm->lotCars.empty() ? lm->lotCars.front().get() : nullptr; }
    // Steps until the front car waits in the gate zone.
    bool front_at_gate(double max_seconds = 5.0) {
        return step_until([&] {
            LotVehicle* f = front();
            if (!f || !f->lotManager || f->exitPath.empty()) return false;
            const glm::vec3 d = f->game_object().position() - f->exitPath.back()->position();
            return glm::length(glm::vec2(d.x, d.z)) < f->distance * 0.5f - 0.05f;
        }, max_seconds);
    }
    std::vector<Vehicle*> traffic() { return app().find_objects_of_type<Vehicle>(); }
    // Moves every traffic car far away along its road's start so nothing can meet the queue for a while.
    void park_traffic_far_away() {
        for (Vehicle* v : traffic()) v->game_object().set_position({-200.0f, 0.0f, -200.0f});
    }

    std::vector<TouchPhase> pending_;
    LotManager* lm = nullptr;
};

}  // namespace sy::test
