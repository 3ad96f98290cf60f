// Menu screens in a real window (run under xvfb-run with Mesa llvmpipe at 1280x720): the cost of a frame
// (App::step plus glFinish, the swap left out) and of opening each menu scene (the load, the first frame's
// start-up and drawing).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/register_all.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sdl_presentation.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/game_object.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/ui_system.hpp"

namespace sy {
namespace {

struct Window {
    std::unique_ptr<Presentation> presentation;  // outlives the App
    std::unique_ptr<App> app;
    std::string dir;
    bool ok = false;
    std::string error;
    ~Window() {
        app.reset();
        presentation.reset();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
};

std::unique_ptr<Window> open_window(benchmark::State& state) {
    auto w = std::make_unique<Window>();
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under xvfb-run -a -s '-screen 0 1280x720x24'");
        return w;
    }
    char tmpl[] = "/tmp/stuntyard-bench-XXXXXX";
    w->dir = mkdtemp(tmpl) ? tmpl : "";
    AppOptions o;
    o.headless = false;
    o.data_dir = w->dir;
    o.log_to_stderr = false;
    w->presentation = make_sdl_presentation();
    w->app = std::make_unique<App>(o);
    register_all_types(w->app->types());
    w->ok = w->presentation->open(*w->app, w->error);
    if (!w->ok) state.SkipWithError(w->error.c_str());
    else w->app->system<Renderer>().on_demand_frames = false;  // every frame is drawn and measured
    return w;
}

// Frames of `scene` after `settle` seconds; `prepare` runs before the timing starts.
void frame_loop(benchmark::State& state, const std::string& scene, double settle, void (*prepare)(App&)) {
    auto w = open_window(state);
    if (!w->ok) return;
    App& app = *w->app;
    if (!app.scenes().load_now(scene)) {
        state.SkipWithError(app.scenes().last_error().c_str());
        return;
    }
    for (int i = 0; i < static_cast<int>(settle * 60); ++i) {
        app.step(1.0 / 60.0);
        w->presentation->present(app, "");
    }
    if (prepare) prepare(app);
    // Argument 1: every UI quad drawn by the full UI program (as before the short programs), to compare;
    // 2: flat rounded quads drawn whole (as before they were split into a plain middle and a rounded border).
    if (state.range(0) == 1) app.system<UiSystem>().short_programs = false;
    if (state.range(0) == 2) app.system<UiSystem>().split_rounded = false;
    for (int i = 0; i < 30; ++i) {
        app.step(1.0 / 60.0);
        w->presentation->present(app, "");
    }
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        app.step(1.0 / 60.0);
        glFinish();
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        state.PauseTiming();
        w->presentation->present(app, "");
        state.ResumeTiming();
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    state.counters["ui_quads"] = app.system<UiSystem>().last_quad_count();
    state.counters["triangles"] = static_cast<double>(app.system<Renderer>().last_frame().triangles);
}

// A new player's hub opens with the calendar (a reward is due), the profile prompt and the welcome card;
// the welcome card and prompt are closed so the calendar is the top window.
void calendar_only(App& app) {
    for (const char* p : {"Canvas/WelcomePanel", "Canvas/ProfileAskPanel"})
        if (GameObject* g = app.find_by_path(p)) g->set_active(false);
    if (GameObject* d = app.find_by_path("Canvas/DailyPanel")) d->set_active(true);
}

void bare_hub(App& app) {
    for (const char* p : {"Canvas/WelcomePanel", "Canvas/ProfileAskPanel", "Canvas/DailyPanel"})
        if (GameObject* g = app.find_by_path(p)) g->set_active(false);
}

void BM_HubFrameWithTheCalendarOpen(benchmark::State& state) { frame_loop(state, "MainMenu", 1.0, calendar_only); }
void BM_HubFrame(benchmark::State& state) { frame_loop(state, "MainMenu", 1.0, bare_hub); }
void BM_GarageFrame(benchmark::State& state) { frame_loop(state, "PlayerSelection", 1.5, nullptr); }
void BM_LevelGridFrame(benchmark::State& state) { frame_loop(state, "LevelSelection", 1.5, nullptr); }
BENCHMARK(BM_HubFrameWithTheCalendarOpen)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HubFrame)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GarageFrame)->Arg(0)->Arg(1)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelGridFrame)->Arg(0)->Arg(1)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

// Opening a menu scene from the hub: the switch (parse, objects, awake) and the first frame (starts,
// the garage's vehicle models, layout, first draw with its uploads), each time from the hub.
void open_scene(benchmark::State& state, const std::string& scene) {
    auto w = open_window(state);
    if (!w->ok) return;
    App& app = *w->app;
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        app.scenes().load_now("MainMenu");
        for (int i = 0; i < 10; ++i) app.step(1.0 / 60.0);
        glFinish();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        if (!app.scenes().load_now(scene)) {
            state.SkipWithError(app.scenes().last_error().c_str());
            return;
        }
        app.step(1.0 / 60.0);
        glFinish();
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        state.PauseTiming();
        w->presentation->present(app, "");
        state.ResumeTiming();
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["max_ms"] = ms.back();
}

void BM_OpenPlayerSelection(benchmark::State& state) { open_scene(state, "PlayerSelection"); }
void BM_OpenLevelSelection(benchmark::State& state) { open_scene(state, "LevelSelection"); }
void BM_OpenMainMenu(benchmark::State& state) { open_scene(state, "MainMenu"); }
BENCHMARK(BM_OpenPlayerSelection)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLevelSelection)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenMainMenu)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sy
