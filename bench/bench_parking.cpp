// The parking scene's cost, measured on the engine:
//  - ParkingRenderedFrame/level/surroundings: one parking level at 1280x720 in a real window (run under
//    xvfb-run -a -s '-screen 0 1280x720x24'), the car rolling up the lane under the high camera, in each of
//    the three surroundings (0 city, 1 harbour, 2 garden); median and p95 of a frame with glFinish, and the
//    triangles and draws of the last frame.
//  - ParkingSceneLoad: the whole scene (twenty levels with their dressing) loaded headless, to the first frame.
// Run: taskset -c 2-14 cmake --build build --target bench_parking && xvfb-run -a -s '-screen 0 1280x720x24'
//      build/bench/bench_parking
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/register_all.hpp"
#include "core/game_manager.hpp"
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
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

double p95(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * 95 / 100)];
}

void start_parking(App& app, int level, int surroundings) {
    GameManager& gm = GameManager::Instance();
    gm.Initialized = true;
    gm.currentGameMode = GameMode::Parking;
    gm.CurrentLevel = level;
    gm.changeEnvironment = false;
    gm.currentParkingEnvironment = surroundings;
    app.scenes().load_now("ParkingMode");
}

void BM_ParkingRenderedFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under xvfb-run -a -s '-screen 0 1280x720x24'");
        return;
    }
    auto presentation = make_sdl_presentation();
    AppOptions o;
    o.headless = false;
    o.data_dir = temp_dir("stuntyard-bench-parking-render");
    o.log_to_stderr = false;
    auto app = std::make_unique<App>(o);
    register_all_types(app->types());
    std::string error;
    if (!presentation->open(*app, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    app->system<Renderer>().on_demand_frames = false;
    start_parking(*app, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    // Through the loading screen to control, then the car creeps up the lane while the frames are timed.
    for (int f = 0; f < 60 * 5; ++f) {
        app->step(1.0 / 60.0);
        if (f % 4 == 0) presentation->present(*app, "");
    }
    app->input().virtual_button("Gas", true);
    std::vector<double> ms;
    int frame = 0;
    for (auto _ : state) {
        if (++frame == 40) app->input().virtual_button("Gas", false);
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
BENCHMARK(BM_ParkingRenderedFrame)
    ->ArgsProduct({{1, 12, 20}, {0, 1, 2}})
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

void BM_ParkingSceneLoad(benchmark::State& state) {
    AppOptions o;
    o.data_dir = temp_dir("stuntyard-bench-parking-load");
    o.log_to_stderr = false;
    std::vector<double> ms;
    for (auto _ : state) {
        auto app = std::make_unique<App>(o);
        register_all_types(app->types());
        const auto t0 = Clock::now();
        start_parking(*app, 12, 0);
        app->step_frame();
        const auto t1 = Clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["median_ms"] = median(ms);
}
BENCHMARK(BM_ParkingSceneLoad)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sy
