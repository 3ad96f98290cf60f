// Replays: what the recorder costs a physics step, how large a minute's recording is, and how fast a
// recorded run plays back headless (simulated seconds per real second).
//   cmake --build build --target bench_replay && build/bench/bench_replay
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>
#include <filesystem>
#include <memory>
#include <string>

#include "app/register_all.hpp"
#include "core/game_manager.hpp"
#include "driving/level/autopilot.hpp"
#include "driving/level/vela_game_controller.hpp"
#include "driving/replay/run_recorder.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"

namespace {

using namespace sy;

std::unique_ptr<App> make_app() {
    AppOptions o;
    o.headless = true;
    o.data_dir = (std::filesystem::temp_directory_path() / "stuntyard-bench-replay").string();
    std::filesystem::remove_all(o.data_dir);
    std::filesystem::create_directories(o.data_dir);
    o.log_to_stderr = false;
    auto app = std::make_unique<App>(o);
    register_all_types(app->types());
    return app;
}

// Challenge level 7 (the expert's par is 59 s) driven by the autopilot to the finish; its recording.
std::optional<Replay> record_a_minute(App& app) {
    GameManager& gm = GameManager::Instance();
    gm.Initialized = true;
    gm.currentGameMode = GameMode::Challege;
    gm.CurrentLevel = 7;
    if (!app.scenes().load_now("GamePlay")) return std::nullopt;
    app.find_by_path("Autopilot")->get_component<Autopilot>()->drive = true;
    for (int i = 0; i < 60 * 150 && !RunRecorder::LastRun(app); ++i) app.step(1.0 / 60.0);
    if (const Replay* r = RunRecorder::LastRun(app)) return *r;
    return std::nullopt;
}

// The recorder's part of one physics step: the hook the car calls with its controls (rounding them,
// keeping the step, a pose every fifth step).
void BM_RecordStep(benchmark::State& state) {
    auto app = make_app();
    GameManager::Instance().currentGameMode = GameMode::Challege;
    GameManager::Instance().CurrentLevel = 7;
    if (!app->scenes().load_now("GamePlay")) return state.SkipWithError("no GamePlay");
    app->find_by_path("Autopilot")->get_component<Autopilot>()->drive = true;
    RunRecorder* recorder = nullptr;
    for (int i = 0; i < 60 * 30 && !(recorder && recorder->driving()); ++i) {
        app->step(1.0 / 60.0);
        recorder = RunRecorder::Of(*app);
    }
    VehicleController* car = VehicleSettings::of(*app).active_player.get();
    if (!recorder || !recorder->driving() || !car || !car->control_hook) return state.SkipWithError("the run did not start");
    DriveControls c;
    long long n = 0;
    for (auto _ : state) {
        ++app->time().fixed_step_count;
        c = {1.0f, 0.0f, static_cast<float>(n % 200) / 100.0f - 1.0f, false, false};
        car->control_hook(*car, c);
        benchmark::DoNotOptimize(c);
        ++n;
    }
    state.counters["steps_kept"] = static_cast<double>(recorder->replay().steps.size());
}
BENCHMARK(BM_RecordStep)->Unit(benchmark::kNanosecond)->Iterations(60000);

// A minute's recording of a real run, and the busiest a minute can be (every control changing every step).
void BM_MinuteRecordingSize(benchmark::State& state) {
    auto app = make_app();
    std::optional<Replay> run;
    for (auto _ : state) run = record_a_minute(*app);
    if (!run || run->finishStep < 0) return state.SkipWithError("the autopilot did not finish");
    const double bytes = static_cast<double>(run->encode().size());
    const double seconds = static_cast<double>(run->steps.size()) * run->stepSeconds;
    state.counters["run_seconds"] = seconds;
    state.counters["run_bytes"] = bytes;
    state.counters["bytes_per_60s"] = bytes * 60.0 / seconds;
    Replay busy = *run;
    busy.steps.clear();
    for (int i = 0; i < 3000; ++i)
        busy.steps.push_back({static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i * 13), static_cast<std::int8_t>(i % 200 - 100),
                              static_cast<std::uint8_t>(i % 8)});
    busy.poses.resize(600, run->poses.front());
    busy.finishStep = 2999;
    state.counters["busiest_bytes_per_60s"] = static_cast<double>(busy.encode().size());
}
BENCHMARK(BM_MinuteRecordingSize)->Unit(benchmark::kMillisecond)->Iterations(1);

// The minute's run replayed headless from its scene load to its end; the counter is simulated seconds
// per real second.
void BM_ReplayHeadlessSpeed(benchmark::State& state) {
    auto app = make_app();
    const std::optional<Replay> run = record_a_minute(*app);
    if (!run) return state.SkipWithError("no recording");
    double simulated = 0.0, real = 0.0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const double g0 = app->time().time;
        const std::string scene = RunRecorder::Prepare(*app, *run, "the bench's run", false);
        if (!app->scenes().load_now(scene)) return state.SkipWithError("no scene");
        RunRecorder* r = nullptr;
        for (int i = 0; i < 60 * 150 && !(r && r->replay_over()); ++i) {
            app->step(1.0 / 60.0);
            r = RunRecorder::Of(*app);
        }
        real += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulated += app->time().time - g0;
        if (!r || !r->replay_over()) return state.SkipWithError("the replay did not end");
    }
    state.counters["x_real_time"] = simulated / real;
    state.counters["run_seconds"] = static_cast<double>(run->steps.size()) * run->stepSeconds;
}
BENCHMARK(BM_ReplayHeadlessSpeed)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
