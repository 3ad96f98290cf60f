// Free roam costs. Figures (medians unless named):
//  - FreeMapBuild: the shipped stunt park, description to merged meshes and collider data (no scene);
//  - FreeRoamHeadless: the GamePlay scene in free roam, headless, from the loading screen through the
//    countdown and 20 s of full throttle across the park: wall time and the speed-up over real time;
//  - FreeRoamFrame: the same drive at 1280x720 in a real window (run under
//    xvfb-run -a -s '-screen 0 1280x720x24'), App::step plus glFinish, median and p95, with the triangles and
//    draws of the last frame.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/register_all.hpp"
#include "core/game_manager.hpp"
#include "driving/free_roam/free_map.hpp"
#include "platform/input/input.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sdl_presentation.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/scene_manager.hpp"

namespace sy {
namespace {

using Clock = std::chrono::steady_clock;

std::string temp_dir(const char* name) {
    auto p = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double p95(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * 95 / 100)];
}

std::unique_ptr<App> make_app(const char* name, bool headless) {
    AppOptions o;
    o.headless = headless;
    o.data_dir = temp_dir(name);
    o.log_to_stderr = false;
    auto app = std::make_unique<App>(o);
    register_all_types(app->types());
    return app;
}

void start_free_roam(App& app) {
    GameManager& gm = GameManager::Instance();
    gm.Initialized = true;
    gm.currentGameMode = GameMode::FREE;
    gm.CurrentLevel = 1;
    app.scenes().load_now("GamePlay");
}

void BM_FreeMapBuild(benchmark::State& state) {
    auto app = make_app("stuntyard-bench-free-build", true);
    const std::string path = app->content_path("levels/free/stunt_park.json");
    FreeMapBuild m;
    for (auto _ : state) {
        std::string error;
        const auto t0 = Clock::now();
        const bool ok = build_free_map_file(path, m, error);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        if (!ok) state.SkipWithError(error.c_str());
    }
    state.counters["triangles"] = m.triangle_count();
    state.counters["collider_triangles"] = m.stunt_collider.triangle_count() + m.loop_collider.triangle_count();
}
BENCHMARK(BM_FreeMapBuild)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

void BM_FreeRoamHeadless(benchmark::State& state) {
    for (auto _ : state) {
        auto app = make_app("stuntyard-bench-free-headless", true);
        const auto t0 = Clock::now();
        start_free_roam(*app);
        const int frames = 60 * 38;  // 18 s to "GO!", then 20 s of driving
        for (int f = 0; f < frames; ++f) {
            if (f == 60 * 18) app->input().key("Up", true);
            app->step(1.0 / 60.0);
        }
        const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
        state.SetIterationTime(wall);
        state.counters["times_real_time"] = (frames / 60.0) / wall;
    }
}
BENCHMARK(BM_FreeRoamHeadless)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_FreeRoamFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under xvfb-run -a -s '-screen 0 1280x720x24'");
        return;
    }
    auto presentation = make_sdl_presentation();
    auto app = make_app("stuntyard-bench-free-render", false);
    std::string error;
    if (!presentation->open(*app, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    app->system<Renderer>().on_demand_frames = false;
    start_free_roam(*app);
    // Through loading, cut-scene and countdown, then into the park at full throttle.
    for (int f = 0; f < 60 * 20; ++f) {
        if (f == 60 * 18) app->input().key("Up", true);
        app->step(1.0 / 60.0);
        if (f % 4 == 0) presentation->present(*app, "");
    }
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        app->step(1.0 / 60.0);
        glFinish();
        const auto t1 = Clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        state.PauseTiming();
        presentation->present(*app, "");
        state.ResumeTiming();
    }
    const auto& stats = app->system<Renderer>().last_frame();
    state.counters["median_ms"] = median(ms);
    state.counters["p95_ms"] = p95(ms);
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["draw_calls"] = stats.draw_calls;
    app.reset();
    presentation.reset();
}
BENCHMARK(BM_FreeRoamFrame)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sy
