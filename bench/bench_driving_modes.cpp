// Driving-mode costs: the physics step with five cars on a 30,000-triangle track, the race ranking update,
// and how fast a race with four computer opponents runs headless (simulated seconds per real second).
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/register_all.hpp"
#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "driving/level/autopilot.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sdl_presentation.hpp"
#include "platform/ui/button.hpp"
#include "platform/vehicle/vehicle_settings.hpp"
#include "platform/vehicle/ai_driver.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "driving/race/rank_manager.hpp"
#include "platform/physics3d/physics3d.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/scene_manager.hpp"

namespace {

using namespace sy;
using nlohmann::json;

std::string temp_dir() {
    auto p = std::filesystem::temp_directory_path() / "stuntyard-bench-driving-modes";
    std::filesystem::create_directories(p);
    return p.string();
}

double process_cpu_ms() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3);
}

std::unique_ptr<App> make_app() {
    AppOptions o;
    o.headless = true;
    o.data_dir = temp_dir();
    o.log_to_stderr = false;
    auto app = std::make_unique<App>(o);
    register_all_types(app->types());
    return app;
}

// A gently rolling 600 x 600 grid of 2 x 122 x 122 = 29,768 triangles.
json bumpy_track() {
    const int n = 122;
    const float size = 600.0f, step = size / static_cast<float>(n);
    json vertices = json::array(), indices = json::array();
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            const float wx = -size / 2 + static_cast<float>(x) * step, wz = -size / 2 + static_cast<float>(z) * step;
            vertices.push_back({wx, 0.4f * std::sin(wx * 0.05f) * std::cos(wz * 0.04f), wz});
        }
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            const int a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            for (int i : {a, c, b, b, c, d}) indices.push_back(i);
        }
    return {{"name", "Track"}, {"components", json::array({{{"type", "MeshCollider"}, {"vertices", vertices}, {"indices", indices}}})}};
}

json racer(const std::string& name, float x, bool player) {
    json comps = json::array({{{"type", "Rigidbody"}, {"mass", 1200}, {"centerOfMass", {0, -0.3, 0}}},
                              {{"type", "BoxCollider"}, {"size", {1.8, 0.7, 4.0}}},
                              {{"type", "VehicleController"}, {"isPlayer", player}, {"wheelRadius", 0.4}, {"suspensionRest", 0.35},
                               {"wheelPositions", {{-0.85, 0, 1.35}, {0.85, 0, 1.35}, {-0.85, 0, -1.3}, {0.85, 0, -1.3}}}},
                              {{"type", "AIDriver"}, {"targetSpeed", 110}},
                              {{"type", "VehicleStats"}}});
    return {{"name", name}, {"tag", player ? "Player" : "AI"}, {"position", {x, 2.0, -250}}, {"components", comps}};
}

// Five racers on the bumpy track along a 40-waypoint path, with the rank manager running.
std::unique_ptr<App> race_scene() {
    auto app = make_app();
    GameManager::Instance().currentGameMode = GameMode::Hard;
    json path = {{"name", "Path"}, {"components", json::array({{{"type", "WaypointPath"}}})}, {"children", json::array()}};
    for (int i = 0; i < 40; ++i)
        path["children"].push_back({{"name", "W" + std::to_string(i)}, {"position", {30.0f * std::sin(i * 0.35f), 0, -240.0f + i * 12.0f}}});
    json objects = json::array({bumpy_track(), path, {{"name", "Ranks"}, {"components", json::array({{{"type", "RankManager"}}})}}});
    for (int i = 0; i < 5; ++i) objects.push_back(racer("Car" + std::to_string(i), -10.0f + 5.0f * static_cast<float>(i), i == 0));
    if (!app->scenes().load_json_now({{"objects", objects}}, "Race")) std::abort();
    app->step_seconds(1.5);  // settled, driving and ranked
    return app;
}

void BM_PhysicsStepFiveCarsOn30kTriangles(benchmark::State& state) {
    auto app = race_scene();
    Physics3D& physics = app->system<Physics3D>();
    for (auto _ : state) physics.physics_step(0.02f);
    state.counters["cars"] = 5;
    int on_track = 0;
    for (VehicleController* v : app->find_objects_of_type<VehicleController>()) on_track += v->wheels_on_ground() > 0 ? 1 : 0;
    state.counters["cars_on_track"] = on_track;
}
// 250 steps (5 s) a repetition: the cars are still on the grid at the end; left to run for thousands of
// steps they would drive off its edge and fall, and a car in the void costs nothing.
BENCHMARK(BM_PhysicsStepFiveCarsOn30kTriangles)->Unit(benchmark::kMicrosecond)->Iterations(250)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RankUpdateFiveRacers(benchmark::State& state) {
    auto app = race_scene();
    RankManager* ranks = RankManager::Instance();
    for (auto _ : state) ranks->UpdateRanks();
}
BENCHMARK(BM_RankUpdateFiveRacers)->Unit(benchmark::kMicrosecond);

// Whole headless frames of the race; the counter is simulated seconds per real second.
void BM_RaceHeadlessSpeed(benchmark::State& state) {
    auto app = race_scene();
    double simulated = 0.0, real = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        app->step_frames(60);
        real += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulated += 1.0;
    }
    state.counters["x_real_time"] = simulated / real;
}
BENCHMARK(BM_RaceHeadlessSpeed)->Unit(benchmark::kMillisecond);

// A real race: GamePlay in Hard level 5 with its three opponents and a fourth added on the grid (five
// racers with the bot), the autopilot driving, past the cut-scene and the countdown.
bool start_real_race(App& app) {
    bool fourth = false;
    GameManager& gm = GameManager::Instance();
    gm.Initialized = true;
    gm.currentGameMode = GameMode::Hard;
    gm.CurrentLevel = 5;
    if (!app.scenes().load_now("GamePlay")) return false;
    app.find_by_path("Autopilot")->get_component<Autopilot>()->drive = true;
    for (int i = 0; i < 60 * 40; ++i) {
        app.step(1.0 / 60.0);
        // The race starts from the opponent panel; the extra opponent takes the grid's next slot, two rows
        // behind the player on the left.
        if (GameObject* next = app.find_by_path("Canvas/OpponentPanel/Card/Next"); next && next->active_in_hierarchy())
            if (auto* b = next->get_component<Button>(); b && b->interactable) {
                VehicleController* me = VehicleSettings::of(app).active_player.get();
                if (!fourth && me) {
                    GameObject* car = app.instantiate_prefab("OpponentCar2");
                    if (!car) return false;
                    const GameObject& p = me->game_object();
                    car->set_position(p.position() - p.forward() * 16.0f - p.right() * 3.5f);
                    car->set_rotation(p.rotation());
                    fourth = true;
                }
                b->on_pointer_click();
            }
        VehicleController* v = VehicleSettings::of(app).active_player.get();
        if (v && v->can_control && v->speed_kmh() > 30.0f) return true;
    }
    return false;
}

// Headless frames of the real race; the counter is simulated seconds per real second.
void BM_RealHardRaceHeadlessSpeed(benchmark::State& state) {
    auto app = make_app();
    if (!start_real_race(*app)) {
        state.SkipWithError("the race did not start");
        return;
    }
    double simulated = 0.0, real = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        app->step_frames(60);
        real += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulated += 1.0;
    }
    state.counters["x_real_time"] = simulated / real;
    state.counters["opponents"] = static_cast<double>(app->find_objects_of_type<AIDriver>().size());
}
BENCHMARK(BM_RealHardRaceHeadlessSpeed)->Unit(benchmark::kMillisecond)->Iterations(20);

// Rendered frames of the real race at 1280x720 in a window (run under xvfb-run: Mesa llvmpipe), timed with
// glFinish; the swap is left out.
void BM_RealHardRaceRenderedFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under xvfb-run -a -s '-screen 0 1280x720x24'");
        return;
    }
    AppOptions o;
    o.headless = false;
    o.data_dir = temp_dir();
    o.log_to_stderr = false;
    auto presentation = make_sdl_presentation();
    auto app = std::make_unique<App>(o);
    register_all_types(app->types());
    std::string error;
    if (!presentation->open(*app, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    app->system<Renderer>().on_demand_frames = false;
    if (!start_real_race(*app)) {
        state.SkipWithError("the race did not start");
        return;
    }
    std::vector<double> ms;
    const double cpu0 = process_cpu_ms();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        app->step(1.0 / 60.0);
        glFinish();
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        state.PauseTiming();
        presentation->present(*app, "");
        state.ResumeTiming();
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    state.counters["triangles"] = static_cast<double>(app->system<Renderer>().last_frame().triangles);
    // CPU time of the whole process (the game and the rasteriser's threads) per frame, presents included:
    // steadier than the wall clock on a loaded machine.
    state.counters["cpu_ms_per_frame"] = (process_cpu_ms() - cpu0) / static_cast<double>(ms.size());
    app.reset();
    presentation.reset();
}
BENCHMARK(BM_RealHardRaceRenderedFrame)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
