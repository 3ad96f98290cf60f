// Clear Lot frame cost on its busiest level (the most queue cars and traffic), while the traffic-watching
// bot plays it: a whole headless frame (the game's behaviours, the physics, the UI layout), and a rendered
// frame at 1280x720 in a real window (run under xvfb-run, Mesa llvmpipe), timed with glFinish.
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
#include "platform/render/renderer.hpp"
#include "platform/render/sdl_presentation.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/scene_manager.hpp"
#include "tools/clearlot_bot/lot_bot.hpp"

namespace {

using namespace sy;

// The directory is created if needed but not emptied, so data saved by an earlier run can still be
// there; start() therefore sets the level itself.
std::string temp_dir() {
    auto p = std::filesystem::temp_directory_path() / "stuntyard-bench-clearlot";
    std::filesystem::create_directories(p);
    return p.string();
}

// The level with the most cars and traffic cars.
int busiest_level(App& app) {
    // Needs a loaded ClearLot scene, because the level list is read from the live LotManager.
    LotManager* m = LotManager::instance();
    int best = 1;
    size_t most = 0;
    for (size_t i = 0; i < m->levels.size(); ++i) {
        ClearLotLevel* l = m->levels[i].get();
        // A level with 12 lot cars and 5 children under "Traffic" scores 17.
        const size_t n = l->lotCars.size() + l->game_object().find_child("Traffic")->children().size();
        // The strict comparison keeps the earliest level on a tie. Level numbers start at 1, so
        // index 6 is returned as 7.
        if (n > most) {
            most = n;
            best = static_cast<int>(i) + 1;
        }
    }
    (void)app;
    return best;
}

// The level must be in the save data before the scene loads. One frame is stepped before the
// check, and the result is false if the scene does not load or no LotManager exists after that
// frame.
bool start(App& app, int level) {
    SaveData::Instance().ClearLotLevel = level;
    GameManager::Instance().Initialized = true;
    if (!app.scenes().load_now("ClearLot")) return false;
    app.step_frame();
    return LotManager::instance() != nullptr;
}

// Sorts its own copy, so the caller's samples keep their order. An even count gives the upper of
// the two middle values: 3000 samples give index 1500.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_HeadlessFrameBusiestLevel(benchmark::State& state) {
    AppOptions o;
    o.headless = true;
    o.data_dir = temp_dir();
    o.log_to_stderr = false;
    int level = 1;
    {
        // The probe lives in its own block so that it is gone before the measured App is created;
        // LotManager::instance() then belongs to one App at a time.
        App probe(o);
        register_all_types(probe.types());
        if (!start(probe, 1)) return state.SkipWithError("ClearLot does not load");
        level = busiest_level(probe);
    }
    std::unique_ptr<App> app;
    std::unique_ptr<bot::LotBot> player;
    auto restart = [&] {
        // The bot holds on to the App and goes first. The old App is reset explicitly because
        // assigning make_unique directly would build the new one while the old one still existed.
        player.reset();
        app.reset();
        app = std::make_unique<App>(o);
        register_all_types(app->types());
        start(*app, level);
        player = std::make_unique<bot::LotBot>(*app);
    };
    restart();
    std::vector<double> frames;
    for (auto _ : state) {
        // Fetched again on each pass, since restart() replaces the App and the manager with it.
        LotManager* m = LotManager::instance();
        // A finished or failed level would no longer show the busy state, so play starts over. The
        // restart falls outside t and does not count towards the reported time.
        if (m->isCompleted() || m->failFlag) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        app->step_frame();
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        frames.push_back(t);
        state.SetIterationTime(t);
    }
    state.counters["level"] = level;
    state.counters["median_frame_ms"] = median(frames) * 1e3;
}

void BM_RenderedFrameBusiestLevel(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) return state.SkipWithError("no DISPLAY: run under xvfb-run -a -s '-screen 0 1280x720x24'");
    AppOptions o;
    o.headless = false;
    o.data_dir = temp_dir();
    o.log_to_stderr = false;
    // Created before the App so that on an early return the App, destroyed in reverse order, still
    // goes first.
    auto presentation = make_sdl_presentation();
    auto app = std::make_unique<App>(o);
    register_all_types(app->types());
    std::string err;
    if (!presentation->open(*app, err)) return state.SkipWithError(err.c_str());
    int level = 1;
    // Level 1 is loaded just to reach the level list; the same App then loads the busiest level.
    if (!start(*app, 1)) return state.SkipWithError("ClearLot does not load");
    level = busiest_level(*app);
    start(*app, level);
    auto player = std::make_unique<bot::LotBot>(*app);
    // Thirty frames, half a second of game time, are drawn and presented before measuring, which
    // keeps first-use costs out of the samples.
    for (int i = 0; i < 30; ++i) {
        app->step(1.0 / 60.0);
        presentation->present(*app, "");
    }
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        app->step(1.0 / 60.0);
        // Waits until the GL commands have completed; without it the time would cover little more
        // than queuing them.
        glFinish();
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        state.PauseTiming();
        presentation->present(*app, "");
        state.ResumeTiming();
    }
    std::sort(ms.begin(), ms.end());
    const auto& stats = app->system<Renderer>().last_frame();
    state.counters["level"] = level;
    state.counters["median_ms"] = ms[ms.size() / 2];
    // With 300 samples the index is 300 * 95 / 100 = 285, the 286th smallest time.
    state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["draw_calls"] = stats.draw_calls;
    // The bot goes before the App it plays, and the App before the presentation, so GL objects are
    // released while their context exists.
    player.reset();
    app.reset();
    presentation.reset();
}

BENCHMARK(BM_HeadlessFrameBusiestLevel)->UseManualTime()->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderedFrameBusiestLevel)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
