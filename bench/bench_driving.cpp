// Driving game costs. Figures (medians unless named):
//  - LevelLoad: the largest MegaRamp level, piece list to meshes, colliders, triggers and pickups;
//  - TrackSizeLimits: refusing a 100,000-piece file, and building the largest file the limits accept;
//  - PhysicsStep: one 0.02 s step (two Bullet substeps) with the player car driving, 10 loose crates, the
//    largest level's track and a dense sea floor, about 30k static collider triangles (a counter);
//  - HeadlessLevel: the GamePlay scene driven by the autopilot from the loading screen to the completion
//    dialog, headless: wall time, game time, frame median while driving, and the speed-up over real time;
//  - RenderedFrame: GamePlay while the autopilot drives, 1280x720 in a real window (run under
//    xvfb-run -a -s '-screen 0 1280x720x24'), App::step plus glFinish, median and p95; argument 1 with the
//    frame-rate keeper on (the scene's setting), 0 with it off. frame_p95_ms counts the swap too (the
//    period the keeper sees); scale is the keeper's 3D resolution at the end. A slow machine is
//    LP_NUM_THREADS=2 (llvmpipe on two threads); WINDOW=WxH sets the window's size.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/register_all.hpp"
#include "core/game_manager.hpp"
#include "core/save_data.hpp"
#include "driving/level/autopilot.hpp"
#include "driving/track/track_builder.hpp"
#include "driving/track/track_level.hpp"
#include "platform/physics3d/collider3d.hpp"
#include "platform/physics3d/physics3d.hpp"
#include "platform/physics3d/rigidbody.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/sdl_presentation.hpp"
#include "platform/scene/app.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "platform/vehicle/vehicle_settings.hpp"

namespace sy {
namespace {

using Clock = std::chrono::steady_clock;
// Used by the load and physics benchmarks; the two that run the GamePlay scene choose their level
// by number.
const char* kLargest = "levels/megaramp/level_15.json";

// Deletes what an earlier run left under this name, so saved progress cannot change the result.
// Two live Apps must not share a name, as the second call would remove the first one's data.
std::string temp_dir(const char* name) {
    auto p = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string();
}

// The types are registered before the App is handed out, because scenes name their components by
// type and are loaded by the callers.
std::unique_ptr<App> headless_app(const char* name) {
    AppOptions o;
    o.headless = true;
    o.data_dir = temp_dir(name);
    o.log_to_stderr = false;
    auto app = std::make_unique<App>(o);
    register_all_types(app->types());
    return app;
}

// Works on a copy, so the samples stay in the order they were taken. An even count gives the upper
// middle value, and no samples give 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// For 300 samples this picks index 285 of the sorted copy, so 14 samples lie above it. The min()
// keeps the index inside the vector.
double p95(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * 95 / 100)];
}

// Builds the track again on each pass in an otherwise empty scene. The time runs from creating the
// object to the end of the first physics step; counting triangles and removing the level come
// after the clock is read.
void BM_LevelLoad(benchmark::State& state) {
    auto app = headless_app("stuntyard-bench-driving-load");
    app->scenes().load_json_now(nlohmann::json::parse(R"({"objects": []})"), "Bench");
    std::vector<double> ms;
    int triangles = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        GameObject* level = app->create_object("Level");
        auto* track = level->add_component<TrackLevel>();
        track->file = kLargest;
        // The file has to be set first, as awake() builds the track from it.
        track->awake();
        app->system<Physics3D>().physics_step(0.02f);  // the colliders' trees are built on their first step
        const auto t1 = Clock::now();
        triangles = track->build().triangle_count();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        state.PauseTiming();
        // The level is destroyed and a frame is run before the next pass, so tracks do not pile up
        // in the physics world and slow later samples.
        app->destroy(level);
        app->step_frame();
        state.ResumeTiming();
    }
    state.counters["median_ms"] = median(ms);
    state.counters["triangles"] = triangles;
}
BENCHMARK(BM_LevelLoad)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);

// The size limits of a level file: how long the builder takes to refuse a 100,000-piece file (it once
// built one for minutes), and to build the largest file it accepts (199 straights of 40 m and the finish).
void BM_TrackSizeLimits(benchmark::State& state) {
    const bool refused = state.range(0) == 0;
    const int pieces = refused ? 100000 : 199;
    std::string text = R"({"spawn": {"piece": 0, "at": 4}, "pieces": [)";
    for (int i = 0; i < pieces; ++i) text += R"({"type": "straight", "length": 40}, )";
    text += R"({"type": "finish"}]})";
    int triangles = 0;
    for (auto _ : state) {
        TrackBuild t;
        std::string error;
        const bool ok = build_track_text(text, "level.json", t, error);
        if (ok == refused) state.SkipWithError(("unexpected: " + error).c_str());
        triangles = t.triangle_count();
    }
    state.counters["triangles"] = triangles;
    state.SetLabel(refused ? "100,000 pieces, refused" : "200 pieces, 8 km, built");
}
BENCHMARK(BM_TrackSizeLimits)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond);

// Times the vehicle's fixed update and the world step directly, without the rest of a frame. The
// scene is put together from JSON, the sea floor is added in code, and the car is then moved to
// the track's spawn point.
void BM_PhysicsStep(benchmark::State& state) {
    auto app = headless_app("stuntyard-bench-driving-physics");
    std::string crates;
    // Two rows of five crates, 2 apart in x and 3 apart in z, at height 24. Crate 7 has x = -4 + 2
    // * 2 = 0 and z = 30 + 3 = 33. Each entry starts with a comma because the text is appended
    // after the car's object.
    for (int i = 0; i < 10; ++i)
        crates += R"(,{"name": "Crate)" + std::to_string(i) + R"(", "position": [)" + std::to_string(-4 + (i % 5) * 2) + ", 24, " +
                  std::to_string(30 + (i / 5) * 3) + R"(], "components": [{"type": "Rigidbody", "mass": 40}, {"type": "BoxCollider"}]})";
    app->scenes().load_json_now(nlohmann::json::parse(R"({"objects": [
        {"name": "Physics", "components": [{"type": "PhysicsSettings3D", "substeps": 2}]},
        {"name": "Level", "components": [{"type": "TrackLevel", "file": ")" + std::string(kLargest) + R"("}]},
        {"name": "Car", "tag": "Player", "components": [
          {"type": "Rigidbody", "mass": 1200, "angularDrag": 0.1, "centerOfMass": [0, -0.3, 0]},
          {"type": "BoxCollider", "size": [1.8, 0.7, 4.0]},
          {"type": "VehicleController", "wheelRadius": 0.4, "suspensionRest": 0.35, "suspensionTravel": 0.3,
           "wheelPositions": [[-0.85, 0, 1.35], [0.85, 0, 1.35], [-0.85, 0, -1.3], [0.85, 0, -1.3]],
           "suspensionStiffness": 200, "suspensionCompression": 8.5, "suspensionDamping": 14.1, "maxSuspensionForce": 300000,
           "wheelFriction": 2.0, "rollInfluence": 0.1, "airAutoLevel": true, "trackGravity": true}]})" + crates + "]}"),
                              "Bench");
    // The largest level has about 6k collider triangles; a dense sea floor under it (a 110 x 110 grid,
    // 24,200 triangles) brings the world's static collider triangles to about 30k.
    {
        // Built after the scene has loaded because its extent comes from the finished track's
        // bounds. It lies 15 below their lowest point, under the road.
        GameObject* floor = app->create_object("SeaFloor");
        auto* mc = floor->add_component<MeshCollider>();
        const auto& b = app->find_by_path("Level")->get_component<TrackLevel>()->build().bounds;
        const int n = 110;
        // Both loops include n, giving 111 x 111 = 12,321 vertices. They are stored row by row
        // with x running fastest, the order the index formula below relies on.
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x)
                mc->vertices.push_back({b.min.x + (b.max.x - b.min.x) * x / n, b.min.y - 15.0f, b.min.z + (b.max.z - b.min.z) * z / n});
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                // A row holds n + 1 = 111 vertices. The cell at x = 2, z = 1 has a = 113 and gives
                // the triangles 113, 224, 114 and 114, 224, 225; both are wound so that their
                // normals point up.
                const int a = z * (n + 1) + x;
                mc->indices.insert(mc->indices.end(), {a, a + n + 1, a + 1, a + 1, a + n + 1, a + n + 2});
            }
        // Called once the arrays are full, so the collider is made from the complete grid.
        mc->rebuild();
    }
    GameObject* car = app->find_by_path("Car");
    // SpawnPoint is a child of the level, so it is looked up after the track exists. The scene
    // text gives the car no position of its own.
    GameObject* spawn = app->find_by_path("Level/SpawnPoint");
    car->set_position(spawn->position());
    car->set_rotation(spawn->rotation());
    auto* vc = car->get_component<VehicleController>();
    // Thirty frames let the car and the crates settle before the car is driven, so the drop at the
    // start is not measured.
    app->step_frames(30);
    vc->set_inputs(0.6f, 0.0f, 0.0f);
    Physics3D& physics = app->system<Physics3D>();
    std::vector<double> us;
    int n = 0;
    for (auto _ : state) {
        // The car's own fixed step and the world step, as the frame runs them.
        const auto t0 = Clock::now();
        // Called by hand because the timed part runs no App frame. It comes before the world step
        // so that the step works with the vehicle's current forces.
        vc->fixed_update();
        physics.physics_step(0.02f);
        const auto t1 = Clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        // 200 steps of 0.02 s are 4 s of driving, so 2000 iterations bring the car back ten times.
        // Its velocity is cleared, or it would leave the spawn point at its old speed.
        if (++n % 200 == 0) {  // back to the start before the car runs out of road
            state.PauseTiming();
            car->set_position(spawn->position());
            car->set_rotation(spawn->rotation());
            car->get_component<Rigidbody>()->set_velocity(glm::vec3(0.0f));
            app->step_frame();
            state.ResumeTiming();
        }
    }
    state.counters["median_us"] = median(us);
    // Road and loop triangles are counted from the track build; 2 * 110 * 110 = 24,200 is the sea
    // floor and must follow n above.
    state.counters["track_triangles"] = app->find_by_path("Level")->get_component<TrackLevel>()->build().road_collider.triangle_count() +
                                        app->find_by_path("Level")->get_component<TrackLevel>()->build().loop_collider.triangle_count() + 2 * 110 * 110;
}
BENCHMARK(BM_PhysicsStep)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The level number is the benchmark's argument.
void BM_HeadlessLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    std::vector<double> frames_ms;
    double wall = 0.0, game = 0.0;
    for (auto _ : state) {
        // Each pass gets a new App and an emptied data directory, so no progress carries over from
        // the previous run.
        auto app = headless_app("stuntyard-bench-driving-level");
        GameManager& gm = GameManager::Instance();
        // The mode and level are set before the scene loads, in the game manager as well as in the
        // save data, so that GamePlay starts on the requested level.
        gm.Initialized = true;
        gm.currentGameMode = GameMode::MegaRamp;
        gm.CurrentLevel = level;
        SaveData::Instance().megarampModeLevel = level;
        app->scenes().load_now("GamePlay");
        app->find_by_path("Autopilot")->get_component<Autopilot>()->drive = true;
        // Level 15 ends with a different dialog from the other levels. Waiting for the wrong one
        // would run the loop to its limit.
        const std::string dialog = level == 15 ? "Canvas/Dialogs/FinalComplete" : "Canvas/Dialogs/MegaRampComplete";
        GameObject* done = app->find_by_path(dialog);
        const auto t0 = Clock::now();
        const double g0 = app->time().time;
        // Stops when the dialog becomes active, or after 18,000 frames if the autopilot gets
        // stuck.
        for (int f = 0; f < 60 * 300 && !done->active_self(); ++f) {
            const auto a = Clock::now();
            app->step_frame();
            const auto b = Clock::now();
            auto* car = VehicleSettings::of(*app).active_player.get();
            // Frames in which the player has no control of a car are left out of the median; they
            // still count towards the wall and game times.
            if (car && car->can_control) frames_ms.push_back(std::chrono::duration<double, std::milli>(b - a).count());
        }
        const auto t1 = Clock::now();
        wall = std::chrono::duration<double>(t1 - t0).count();
        game = app->time().time - g0;
        state.SetIterationTime(wall);
        // Reaching the frame limit is reported as an error, so an unfinished drive is not taken
        // for a result.
        if (!done->active_self()) state.SkipWithError("the autopilot did not finish the level");
    }
    // Wall and game time are those of the last pass, while the frame median covers the driving
    // frames of all passes.
    state.counters["wall_s"] = wall;
    state.counters["game_s"] = game;
    // 60 s of game time run in 2 s of wall time gives 30.
    state.counters["x_real_time"] = wall > 0 ? game / wall : 0.0;
    state.counters["frame_median_ms"] = median(frames_ms);
}
BENCHMARK(BM_HeadlessLevel)->Arg(1)->Arg(8)->Arg(15)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_RenderedFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY: run under xvfb-run -a -s '-screen 0 1280x720x24'");
        return;
    }
    auto presentation = make_sdl_presentation();
    AppOptions o;
    o.headless = false;
    o.data_dir = temp_dir("stuntyard-bench-driving-render");
    o.log_to_stderr = false;
    // WINDOW=WxH draws a bigger window (a slower machine's share of pixels), e.g. WINDOW=2560x1440.
    if (const char* w = std::getenv("WINDOW")) std::sscanf(w, "%dx%d", &o.window_width, &o.window_height);
    auto app = std::make_unique<App>(o);
    register_all_types(app->types());
    std::string error;
    if (!presentation->open(*app, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    app->system<Renderer>().on_demand_frames = false;
    GameManager& gm = GameManager::Instance();
    gm.Initialized = true;
    gm.currentGameMode = GameMode::MegaRamp;
    gm.CurrentLevel = 5;
    app->scenes().load_now("GamePlay");
    Renderer& renderer = app->system<Renderer>();
    renderer.settings().frameRateKeeper = state.range(0) == 1;
    app->find_by_path("Autopilot")->get_component<Autopilot>()->drive = true;
    // Through loading, cut-scene and countdown, then a few seconds into the drive.
    for (int f = 0; f < 60 * 20; ++f) {
        app->step(1.0 / 60.0);
        if (f % 4 == 0) presentation->present(*app, "");
    }
    std::vector<double> ms, frame_ms;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        app->step(1.0 / 60.0);
        glFinish();
        const auto t1 = Clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        state.PauseTiming();
        presentation->present(*app, "");
        frame_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        state.ResumeTiming();
    }
    const auto& stats = renderer.last_frame();
    state.counters["median_ms"] = median(ms);
    state.counters["p95_ms"] = p95(ms);
    state.counters["frame_p95_ms"] = p95(frame_ms);
    state.counters["scale"] = renderer.resolution_scale();
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["draw_calls"] = stats.draw_calls;
    app.reset();
    presentation.reset();
}
BENCHMARK(BM_RenderedFrame)->Arg(0)->Arg(1)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sy
