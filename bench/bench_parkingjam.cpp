// Parking Jam costs. Figures: the work of building the largest level (level 30: 20 vehicles, obstacles,
// walkers) from load to ready, its waits aside; one physics step of that lot with 20 vehicles and 4 walkers
// (median); a rendered portrait frame at 720x1280 in a real window (run under xvfb-run, Mesa llvmpipe).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/register_all.hpp"
#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "parkingjam/swipe_manager.hpp"
#include "platform/device/device.hpp"
#include "platform/physics3d/physics3d.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sdl_presentation.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/ui_system.hpp"

namespace {

using namespace sy;
using Clock = std::chrono::steady_clock;

std::string temp_dir() {
    auto p = std::filesystem::temp_directory_path() / "stuntyard-bench-parkingjam";
    std::filesystem::create_directories(p);
    return p.string();
}

double ms_since(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

std::unique_ptr<App> make_app(bool headless) {
    AppOptions o;
    o.headless = headless;
    o.data_dir = temp_dir();
    o.log_to_stderr = false;
    auto app = std::make_unique<App>(o);
    register_all_types(app->types());
    return app;
}

bool ready(App&) {
    SwipeManager* sm = SwipeManager::instance();
    return sm && (sm->swipingEnabled || (sm->grannyPanel && sm->grannyPanel->active_self()));
}

// Loads level 30 and steps until it is ready; returns the summed frame time, or -1.
double load_level_30(App& app, int* frames = nullptr) {
    SaveData::Instance().ParkingJamLevel = 30;
    GameManager::Instance().Initialized = true;
    app.device().set_orientation(Orientation::Portrait);
    if (!app.scenes().load("ParkingJam")) return -1;
    app.step_frame();  // the switch itself: reading and building the scene file
    double total = 0;
    int n = 0;
    for (; n < 600 && !ready(app); ++n) {
        const auto t0 = Clock::now();
        app.step_frame();
        total += ms_since(t0);
    }
    if (frames) *frames = n;
    return ready(app) ? total : -1;
}

// Arg 0: a fresh run, so every template is read from its file first; arg 1: the level built again in the
// same run (the templates are cached by then, as for every level after the first).
void BM_GenerateLargestLevel(benchmark::State& state) {
    std::vector<double> work;
    for (auto _ : state) {
        auto app = make_app(true);
        int frames = 0;
        if (state.range(0) == 1) {
            load_level_30(*app);
            app->step_frames(10);
        }
        const double total = load_level_30(*app, &frames);
        if (total < 0) {
            state.SkipWithError("level 30 never became ready");
            return;
        }
        // Physics is off while the level is built, so a waiting frame costs about what a frame of an empty
        // scene costs; measure those and take them off.
        auto empty = make_app(true);
        const auto t0 = Clock::now();
        for (int i = 0; i < 60; ++i) empty->step_frame();
        const double idle = ms_since(t0) / 60.0;
        work.push_back(total - idle * frames);
        state.SetIterationTime(work.back() / 1000.0);
        state.counters["frames"] = frames;
    }
    std::sort(work.begin(), work.end());
    state.counters["median_work_ms"] = work[work.size() / 2];
}
BENCHMARK(BM_GenerateLargestLevel)->Arg(0)->Arg(1)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

void BM_PhysicsStep20Vehicles4Walkers(benchmark::State& state) {
    auto app = make_app(true);
    if (load_level_30(*app) < 0) {
        state.SkipWithError("level 30 never became ready");
        return;
    }
    GameObject* people = app->find_by_path("Gameplay/Level/Characters");
    while (people && people->child_count() < 4) {
        GameObject* extra = app->instantiate_prefab("PJ_Walker_A", people);
        if (!extra) break;
        extra->set_position({0, 0, -14});
    }
    app->step_frames(30);
    Physics3D& physics = app->system<Physics3D>();
    std::vector<double> us;
    for (auto _ : state) {
        state.PauseTiming();
        app->step_frame();  // walkers move, behaviours run
        state.ResumeTiming();
        const auto t0 = Clock::now();
        physics.physics_step(0.02f);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["walkers"] = people ? people->child_count() : 0;
}
BENCHMARK(BM_PhysicsStep20Vehicles4Walkers)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_PortraitFrame720x1280(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under xvfb-run -a -s '-screen 0 1400x1400x24'");
        return;
    }
    AppOptions o;
    o.headless = false;
    o.data_dir = temp_dir();
    o.log_to_stderr = false;
    o.window_width = 1280;
    o.window_height = 720;
    auto presentation = make_sdl_presentation();
    auto app = std::make_unique<App>(o);
    register_all_types(app->types());
    std::string error;
    if (!presentation->open(*app, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    app->system<Renderer>().on_demand_frames = false;
    if (load_level_30(*app) < 0) {
        state.SkipWithError("level 30 never became ready");
        return;
    }
    // Variants that show where the time goes: 1 without the UI, 2 without the lot's objects, 3 with every UI
    // quad drawn by the full UI program (as before the short programs), 4 with flat rounded quads drawn whole
    // (as before they were split).
    if (state.range(0) == 3) app->system<UiSystem>().short_programs = false;
    if (state.range(0) == 4) app->system<UiSystem>().split_rounded = false;
    if (state.range(0) == 1)
        if (GameObject* c = app->find_by_path("Canvas")) c->set_active(false);
    if (state.range(0) == 2)
        if (GameObject* g = app->find_by_path("Gameplay")) g->set_active(false);
    for (int i = 0; i < 60; ++i) {
        app->step(1.0 / 60.0);
        presentation->present(*app, "");
    }
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        app->step(1.0 / 60.0);
        glFinish();
        const double t = ms_since(t0);
        ms.push_back(t);
        state.SetIterationTime(t / 1000.0);
        state.PauseTiming();
        presentation->present(*app, "");
        state.ResumeTiming();
    }
    std::sort(ms.begin(), ms.end());
    const auto& stats = app->system<Renderer>().last_frame();
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["draw_calls"] = stats.draw_calls;
    state.counters["width"] = app->device().screen_width();
    state.counters["height"] = app->device().screen_height();
    app.reset();
    presentation.reset();
}
BENCHMARK(BM_PortraitFrame720x1280)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
