// Replays: what the recorder costs a physics step, how large a minute's recording is, how fast a recorded
// run plays back headless (simulated seconds per real second), and how far a second car driven by the same
// controls strays from the run (why the ghost is drawn from poses).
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
#include "driving/car/vehicle_nitro.hpp"
#include "driving/replay/run_recorder.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include <glm/geometric.hpp>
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
    if (!app->scenes().load_now("GamePlay")) return state.SkipWithError(app->scenes().last_error().c_str());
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


// The measurement behind the ghost's poses: the run driven a second time by the physics, on a second car
// of the same kind (tagged as no player's, so the track's triggers, boosts and assists leave it alone, as
// they would a ghost), from the recorded start state with the recorded controls, while the player's car is
// put out of its way. The counters are how far it is from the recorded poses, before the finish.
void BM_PhysicsGhostDrift(benchmark::State& state) {
    const int track = static_cast<int>(state.range(0));
    auto app = make_app();
    GameManager& gm = GameManager::Instance();
    gm.Initialized = true;
    gm.currentGameMode = GameMode::TIME_TRIAL;
    gm.CurrentLevel = track;
    if (!app->scenes().load_now("GamePlay")) return state.SkipWithError(app->scenes().last_error().c_str());
    app->find_by_path("Autopilot")->get_component<Autopilot>()->drive = true;
    for (int i = 0; i < 60 * 150 && !RunRecorder::LastRun(*app); ++i) app->step(1.0 / 60.0);
    if (!RunRecorder::LastRun(*app)) return state.SkipWithError("no run");
    const Replay run = *RunRecorder::LastRun(*app);
    double worst = 0.0, at_finish = 0.0, at_5s = 0.0;
    for (auto _ : state) {
        const std::string scene = RunRecorder::Prepare(*app, run, "the bench's run", false);
        if (!app->scenes().load_now(scene)) return state.SkipWithError("no scene");
        GameObject* twin = nullptr;
        long long start = -1;
        worst = at_finish = at_5s = 0.0;
        for (int i = 0; i < 60 * 150; ++i) {
            app->step(1.0 / 60.0);
            RunRecorder* r = RunRecorder::Of(*app);
            VehicleController* me = VehicleSettings::of(*app).active_player.get();
            auto* gc = app->find_object_of_type<Vela_GameController>();
            if (!twin && r && r->driving() && me && gc) {
                // "GO!" has come: the twin takes the run's start, the player's car leaves the track.
                twin = app->instantiate(*gc->allPlayers[static_cast<size_t>(run.vehicle)].get(), run.start.position, run.start.rotation, nullptr);
                twin->tag = "Untagged";
                twin->set_active(true);
                auto* car = twin->get_component<VehicleController>();
                car->can_control = true;
                car->StartEngine();
                auto* body = twin->get_component<Rigidbody>();
                body->set_constraints(0);  // the garage's cars stand frozen until the level lets them go
                body->set_velocity(run.start.velocity);
                body->set_angular_velocity(run.start.spin);
                start = app->time().fixed_step_count - r->steps_done();
                car->control_hook = [&](VehicleController&, DriveControls& c) {
                    const size_t k = static_cast<size_t>(app->time().fixed_step_count - start);
                    c = k < run.steps.size() ? run.steps[k].controls() : DriveControls{0.0f, 0.0f, 0.0f, true, false};
                };
                if (auto* n = twin->get_component<VehicleNitro>())
                    n->nos_hook = [&](bool& nos) {
                        const size_t k = static_cast<size_t>(app->time().fixed_step_count - start);
                        nos = k < run.steps.size() && run.steps[k].nitro();
                    };
                if (auto* mine = me->game_object().get_component<Rigidbody>()) mine->set_kinematic(true);
                me->game_object().set_position(run.start.position + glm::vec3(0.0f, -400.0f, 0.0f));
            }
            if (twin && r) {
                const int k = static_cast<int>(app->time().fixed_step_count - start);
                if (k % Replay::kPoseEvery == 0 && k <= run.finishStep && static_cast<size_t>(k / Replay::kPoseEvery) < run.poses.size()) {
                    const double off = glm::length(twin->position() - run.poses[static_cast<size_t>(k / Replay::kPoseEvery)].position);
                    worst = std::max(worst, off);
                    if (k == 250) at_5s = off;
                    at_finish = off;
                }
                if (k > run.finishStep) break;
            }
        }
        if (twin) app->destroy(twin);
    }
    state.counters["metres_off_at_5s"] = at_5s;
    state.counters["metres_off_at_finish"] = at_finish;
    state.counters["most_metres_off"] = worst;
}
BENCHMARK(BM_PhysicsGhostDrift)->Arg(1)->Arg(2)->Arg(3)->Arg(5)->Arg(8)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
